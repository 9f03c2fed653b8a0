/*
 * Turns note names into the numbers used by pattern cells and folds chord tones into a wanted
 * octave. Numbering starts at 1, so pitch class arithmetic takes one off first.
 */
#include "pitch.h"

#include <stdexcept>
#include <string>

namespace composer::pitch {

int parse(std::string_view name) {
    static constexpr int letterClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    const auto fail = [&] { throw std::invalid_argument("bad note name: " + std::string(name)); };
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') {
        fail();
    }
    int semitone = letterClass[name[0] - 'A'];
    if (name.size() == 3) {
        if (name[1] == '#') {
            semitone += 1;
        } else if (name[1] == 'b') {
            semitone -= 1;
        } else {
            fail();
        }
    }
    const char octave = name.back();
    if (octave < '0' || octave > '7') {
        fail();
    }
    // "G#5" gives 1 + 12 * 5 + 8 = 69.
    return 1 + 12 * (octave - '0') + semitone;
}

int pitchClass(int note) {
    return (note - 1) % 12;
}

int inRange(int pitchClass, int lowest) {
    // The second + 12 and % 12 are needed because C++ keeps the sign of a negative remainder:
    // class 0 with lowest 58 gives -57 % 12 = -9, then 3, so note 61.
    const int offset = ((pitchClass - (lowest - 1)) % 12 + 12) % 12;
    return lowest + offset;
}

}  // namespace composer::pitch
