#pragma once

#include <cstdint>

// The classic linear congruential generator: state = state * 214013 + 2531011 (mod 2^32), each
// value the state's bits 16 to 30, 0 to 32767. Its own code rather than the C library's rand, so
// every generated texture, grain offset and branch is the same on every platform.
class RandomSequence {
public:
    static constexpr int maxValue = 32767;

    explicit RandomSequence(uint32_t seed = 1) : state(seed) {}

    void seed(uint32_t newSeed) { state = newSeed; }
    int next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }

    uint32_t state;
};

// The one sequence of the process, unseeded (state 1) until someone reseeds it. Main thread only.
RandomSequence& processRandom();

// processRandom().next() * k * scale with k the float of bit pattern 0x38000100 (just under
// 1/32767), computed exactly and rounded towards zero, so the result lies in [0, scale) for a
// positive scale: randomFloat(255) has integer part 0 to 254, randomFloat(1) stays below 1.
float randomFloat(float scale);
