#pragma once

#include <vector>

#include "xm_song.h"

namespace composer {

// Instrument numbers as the pattern cells name them (1-based).
enum Instrument : int {
    kickInstrument = 1,
    clapInstrument = 2,
    hatInstrument = 3,
    bassInstrument = 4,
    leadInstrument = 5,
};

constexpr int instrumentSlots = 128;

// The five synthesised instruments followed by empty slots up to 128.
std::vector<XmInstrument> buildInstruments();

}  // namespace composer
