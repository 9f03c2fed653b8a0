#pragma once

#include <cstdint>

// One cell of a pattern row, as stored in the file except for the two remapped codes below.
struct PatternCell {
    static constexpr uint8_t keyOffNote = 255;

    uint8_t note;        // 0 none, 1..96 a note (1 is the lowest C), keyOffNote
    uint8_t instrument;  // 0 none, 1..128
    uint8_t volume;      // volume-column byte
    uint8_t effect;
    uint8_t parameter;
};

// Rows of cells, row by row: the cell of (row, channel) is at row * channelCount + channel.
struct Pattern {
    int rowCount;
    int fileRowCount;  // what the file says: more than rowCount when rows were dropped, 0 for 64
    PatternCell* cells;
};
