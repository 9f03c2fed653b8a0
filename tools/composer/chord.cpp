/*
 * Reads chord names into a root class and a minor flag, and works out note numbers from them on
 * demand. No octave is stored: each voice asks pitch::inRange for its class from a register's
 * lowest note. progression() hands parse() one name at a time, so a single bad name makes the
 * whole list throw.
 */
#include "chord.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "pitch.h"

namespace composer {
namespace {

constexpr int bassLowest = 29;  // E-2
constexpr int padLowest = 46;

}  // namespace

Chord Chord::parse(std::string_view name) {
    if (name.empty()) {
        throw std::invalid_argument("empty chord name");
    }
    std::string note(1, name[0]);
    std::size_t next = 1;
    if (next < name.size() && (name[next] == '#' || name[next] == 'b')) {
        note += name[next++];
    }
    Chord chord;
    // The octave only completes the note name for pitch::parse; the pitch class drops it again.
    chord.rootClass = pitch::pitchClass(pitch::parse(note + "4"));
    if (next < name.size() && name[next] == 'm') {
        chord.minor = true;
        ++next;
    }
    // "Cmaj" reads as C minor with "aj" left over, and is refused here.
    if (next != name.size()) {
        throw std::invalid_argument("bad chord name: " + std::string(name));
    }
    return chord;
}

std::vector<Chord> Chord::progression(std::string_view names) {
    std::vector<Chord> chords;
    std::size_t start = 0;
    while (start < names.size()) {
        const std::size_t end = std::min(names.find(' ', start), names.size());
        if (end > start) {
            chords.push_back(parse(names.substr(start, end - start)));
        }
        start = end + 1;
    }
    return chords;
}

int Chord::bass() const {
    return pitch::inRange(rootClass, bassLowest);
}

int Chord::padLow() const {
    // The third is not always the lower voice: for D, F# lands on F#4 and A on A-3, so the fifth
    // is returned.
    return std::min(pitch::inRange(thirdClass(), padLowest),
                    pitch::inRange(fifthClass(), padLowest));
}

int Chord::padHigh() const {
    return std::max(pitch::inRange(thirdClass(), padLowest),
                    pitch::inRange(fifthClass(), padLowest));
}

int Chord::arpeggioRoot(int lowest) const {
    return pitch::inRange(rootClass, lowest);
}

}  // namespace composer
