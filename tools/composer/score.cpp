/*
 * Holds the song as one row-major grid of cells and slices it into patterns. Writers go through
 * put, which checks the position and merges field by field, so a note from one part and an effect
 * from another can share a cell.
 */
#include "score.h"

#include <stdexcept>
#include <string>

namespace composer {
namespace {

// Zero means "not set": it neither overwrites a value nor conflicts with one. Writing the same
// value twice is accepted, while a different nonzero value throws and names the cell.
void merge(std::uint8_t& field, std::uint8_t value, const char* name, int row, int channel) {
    if (value == 0 || field == value) {
        field = field == 0 ? value : field;
        return;
    }
    if (field != 0) {
        throw std::logic_error(std::string("two values for the ") + name + " of row " +
                               std::to_string(row) + ", channel " + std::to_string(channel));
    }
    field = value;
}

}  // namespace

Score::Score(int rowCount, int channelCount)
    : rowCount_(rowCount), channelCount_(channelCount), cells_(rowCount * channelCount) {}

const XmCell& Score::at(int row, int channel) const {
    return cells_[row * channelCount_ + channel];
}

void Score::put(int row, int channel, const XmCell& cell) {
    if (row < 0 || row >= rowCount_ || channel < 0 || channel >= channelCount_) {
        throw std::out_of_range("no cell at row " + std::to_string(row) + ", channel " +
                                std::to_string(channel));
    }
    XmCell& target = cells_[row * channelCount_ + channel];
    merge(target.note, cell.note, "note", row, channel);
    merge(target.instrument, cell.instrument, "instrument", row, channel);
    merge(target.volume, cell.volume, "volume", row, channel);
    merge(target.effect, cell.effect, "effect", row, channel);
    merge(target.parameter, cell.parameter, "parameter", row, channel);
}

// Each slice is copied at full size, so rowsPerPattern must be positive and divide the row count;
// 2240 rows at 64 give 35 patterns.
std::vector<XmPattern> Score::patterns(int rowsPerPattern) const {
    std::vector<XmPattern> result;
    for (int first = 0; first < rowCount_; first += rowsPerPattern) {
        XmPattern pattern;
        pattern.rowCount = rowsPerPattern;
        const auto begin = cells_.begin() + first * channelCount_;
        pattern.cells.assign(begin, begin + rowsPerPattern * channelCount_);
        result.push_back(std::move(pattern));
    }
    return result;
}

}  // namespace composer
