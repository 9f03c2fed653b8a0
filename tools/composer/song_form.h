#pragma once

// The song's grid: speed 3 at 178 BPM puts eight rows on a beat and two 4/4 bars in a
// pattern; 35 orders of one pattern each last about 94.3 s, the length of the show.
namespace composer::form {

constexpr int rowsPerBeat = 8;
constexpr int rowsPerBar = 32;
constexpr int rowsPerPattern = 64;
constexpr int orderCount = 35;
constexpr int patternCount = 36;  // the header's count; the last pattern is empty and unplayed
constexpr int rowCount = orderCount * rowsPerPattern;
constexpr int channelCount = 8;

constexpr int at(int order, int row) {
    return order * rowsPerPattern + row;
}

}  // namespace composer::form
