#include "music/instrument.h"

Instrument* emptyInstrument() {
    static Instrument empty{};
    return &empty;
}
