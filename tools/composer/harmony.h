#pragma once

#include <string_view>
#include <vector>

#include "chord.h"

namespace composer {

// Which chord sounds at each row of the song.
class Harmony {
public:
    struct Span {
        int firstRow;
        int rowCount;
        Chord chord;
    };

    // Lays the chords of `names` one after another from `firstRow`, each `rowsPerChord` long.
    void lay(int firstRow, int rowsPerChord, std::string_view names);

    // The chord sounding at `row`; a row no chord was laid on is a composing mistake and throws.
    const Chord& at(int row) const;

    // The spans that begin in [firstRow, endRow), in order.
    std::vector<Span> spans(int firstRow, int endRow) const;

private:
    std::vector<Span> spans_;
};

}  // namespace composer
