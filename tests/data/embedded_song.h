#pragma once

#include <cstdint>
#include <vector>

#include "music/module.h"

// The show's song as the show loads it (the embedded bytes through the in-memory stream), once
// per test binary and kept for all tests.
Module* embeddedSong();

// The show's first 94 s of the song as the offline renderer mixes it: interleaved 16-bit
// stereo at 44100 Hz, left first.
const std::vector<int16_t>& renderedShow();

constexpr int mixRate = 44100;
// A row is three ticks of 619 frames at 178 BPM.
constexpr int64_t framesPerRow = 3 * 619;

// The first output frame of (order, row) of the song, whose orders each play one 64-row pattern.
constexpr int64_t frameOf(int order, int row) {
    return (order * 64 + row) * framesPerRow;
}
