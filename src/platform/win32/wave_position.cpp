#include "platform/win32/wave_position.h"

namespace platform {

void WavePosition::restart() {
    started_ = false;
    unit_ = Unit::bytes;
    lastReading_ = 0;
    total_ = 0;
}

uint64_t WavePosition::advance(Unit unit, uint32_t reading) {
    if (!started_ || unit != unit_) {
        started_ = true;
        unit_ = unit;
        lastReading_ = 0;
        total_ = 0;
    }
    // Unsigned difference: a wrap from near 2^32 to a small reading is a small step forward.
    const uint32_t step = reading - lastReading_;
    if (step < (uint32_t{1} << 31)) {
        total_ += step;
        lastReading_ = reading;
    }
    return bytes();
}

uint64_t WavePosition::bytes() const {
    switch (unit_) {
        case Unit::bytes:
            return total_;
        case Unit::samples:
            return total_ * frameBytes;
        case Unit::milliseconds:
            // Whole frames, as a byte count the player divides into frames must be.
            return total_ * static_cast<uint64_t>(sampleRate_) / 1000 * frameBytes;
    }
    return total_;
}

}  // namespace platform
