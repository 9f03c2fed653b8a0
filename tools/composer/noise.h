#pragma once

#include <cstdint>

namespace composer::dsp {

// White noise from a 32-bit xorshift generator: the same seed gives the same sequence anywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}

    // A value in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1;
    }

private:
    std::uint32_t state_;
};

}  // namespace composer::dsp
