#pragma once

#include <string_view>
#include <vector>

namespace composer {

// A major or minor triad.
struct Chord {
    int rootClass = 0;  // pitch class, 0 for C
    bool minor = false;

    // "Am", "F", "G#m": a root letter, optional sharp or flat, optional "m".
    static Chord parse(std::string_view name);
    // One chord per name, separated by spaces.
    static std::vector<Chord> progression(std::string_view names);

    int thirdClass() const { return (rootClass + (minor ? 3 : 4)) % 12; }
    int fifthClass() const { return (rootClass + 7) % 12; }

    // The root in the bass register, E-2 to D#3.
    int bass() const;
    // The third and the fifth in the pad register, A-3 to G#4, lower first.
    int padLow() const;
    int padHigh() const;
    // The root from `lowest` on, and the arpeggio parameter (third, fifth) that makes a triad of
    // it.
    int arpeggioRoot(int lowest) const;
    int arpeggioParameter() const { return minor ? 0x37 : 0x47; }
};

}  // namespace composer
