#pragma once

#include <array>
#include <cstdint>

// The 256-entry permutation published with the improved gradient noise.
extern const std::array<uint8_t, 256> referencePermutation;

// Improved gradient noise at (x, y, z) in double precision, roughly in [-1, 1]; 0 at every
// lattice point. With `absolute` the magnitude is returned.
double gradientNoise(double x, double y, double z, bool absolute);
