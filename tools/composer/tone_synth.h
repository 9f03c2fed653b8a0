#pragma once

#include <cstdint>
#include <vector>

// Looped, band-limited tones built by adding harmonics, each loop a whole number of cycles of
// every partial so that it repeats without a seam.
namespace composer::tones {

// Frames in one cycle of the bass wave; the bass sample is exactly one cycle.
constexpr int bassCycle = 128;
// Frames in one cycle of the lead's middle voice, and in its whole loop.
constexpr int leadCycle = 64;
constexpr int leadLoop = 8192;

// A warm saw with a strong fundamental (a sub under the buzz), one cycle.
std::vector<std::int16_t> bass();

// Five detuned saws (126 to 130 cycles per loop around the middle one's 128): a wide lead or
// pad that beats once per loop.
std::vector<std::int16_t> lead();

}  // namespace composer::tones
