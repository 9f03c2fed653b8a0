#pragma once

#include <string_view>

// Notes as the pattern cells number them: 1 is C-0, 49 is C-4 (about 261 Hz for the tones),
// 97 is a key-off.
namespace composer::pitch {

constexpr int keyOff = 97;
constexpr int c4 = 49;

// "A4", "G#5", "Bb3": a letter, an optional sharp or flat, an octave digit.
int parse(std::string_view name);

// The pitch class of a note, 0 for C to 11 for B.
int pitchClass(int note);

// The note of the given pitch class that lies in [lowest, lowest + 11].
int inRange(int pitchClass, int lowest);

}  // namespace composer::pitch
