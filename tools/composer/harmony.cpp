/*
 * Keeps the song's chords as row spans sorted by first row, which lay() adds and at() and spans()
 * search.
 */
#include "harmony.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace composer {

void Harmony::lay(int firstRow, int rowsPerChord, std::string_view names) {
    int row = firstRow;
    for (const Chord& chord : Chord::progression(names)) {
        spans_.push_back({row, rowsPerChord, chord});
        row += rowsPerChord;
    }
    // Sorting after each call lets passages be laid in any order while spans() still returns them
    // by row.
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.firstRow < b.firstRow; });
}

// The reference points into spans_, so use it before the next lay().
const Chord& Harmony::at(int row) const {
    for (const Span& span : spans_) {
        if (row >= span.firstRow && row < span.firstRow + span.rowCount) {
            return span.chord;
        }
    }
    throw std::logic_error("no chord at row " + std::to_string(row));
}

std::vector<Harmony::Span> Harmony::spans(int firstRow, int endRow) const {
    std::vector<Span> result;
    for (const Span& span : spans_) {
        // A chord that began before firstRow is left out, even if it still sounds there.
        if (span.firstRow >= firstRow && span.firstRow < endRow) {
            result.push_back(span);
        }
    }
    return result;
}

}  // namespace composer
