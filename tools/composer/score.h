#pragma once

#include <vector>

#include "xm_song.h"

namespace composer {

// The whole song as one long grid of rows by channels, composed without regard to pattern
// boundaries and cut into patterns at the end.
class Score {
public:
    Score(int rowCount, int channelCount);

    int rowCount() const { return rowCount_; }
    int channelCount() const { return channelCount_; }
    const XmCell& at(int row, int channel) const;

    // Merges the set fields of `cell` into the cell at (row, channel). A row outside the song or
    // a field given two different values is a composing mistake and throws.
    void put(int row, int channel, const XmCell& cell);

    // Consecutive slices of `rowsPerPattern` rows.
    std::vector<XmPattern> patterns(int rowsPerPattern) const;

private:
    int rowCount_;
    int channelCount_;
    std::vector<XmCell> cells_;
};

}  // namespace composer
