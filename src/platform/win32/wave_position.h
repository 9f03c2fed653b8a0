#pragma once

#include <cstdint>

namespace platform {

// The play position waveOutGetPosition reports, as bytes played since play: the device counts
// in 32 bits and in the unit it chose (bytes, samples or milliseconds), and this count goes on
// across the 32-bit wraps, 64 bits wide, so that it keeps every pass through the ring. Asked
// often enough that the device moves less than 2^31 of its units between two readings (the
// feeding thread asks every 5 ms), a reading below the last one is a wrap only when it is far
// below; a reading a little below the last one (a device that steps back) leaves the count.
class WavePosition {
public:
    enum class Unit { bytes, samples, milliseconds };

    explicit WavePosition(int sampleRate = 0) : sampleRate_(sampleRate) {}

    // Back to nothing played, as the device's count is after open or reset.
    void restart();
    // Takes the device's reading in its unit and returns the bytes played. A device that changes
    // unit in mid-play is counted from its new reading, as that reading counts from play.
    uint64_t advance(Unit unit, uint32_t reading);
    uint64_t bytes() const;

private:
    static constexpr int frameBytes = 4;

    int sampleRate_;
    bool started_ = false;
    Unit unit_ = Unit::bytes;
    uint32_t lastReading_ = 0;
    uint64_t total_ = 0;
};

}  // namespace platform
