#pragma once

#include <cstdint>
#include <vector>

#include "texgen/random_sequence.h"

// The texel computations behind the noise textures, on plain memory: every function returns a
// width x height grid, row 0 first; byte grids hold bytesPerTexel bytes per texel.

// The standard pow in double precision, rounded to a float.
float power(float base, float exponent);

// Integer part of nextFloat(255) for every byte, texel by texel in channel order (R, G, B and,
// for four-byte texels, A), drawn from the given random sequence, the process's by default.
std::vector<uint8_t> randomTexels(int width, int height, int bytesPerTexel,
                                  RandomSequence& sequence = processRandom());

// power(1 - distance from the centre, exponent) with x and y running from -1 in steps of
// 2 / width and 2 / height: 1 at the centre, 0 on the inscribed circle, beyond it whatever the
// power makes of a negative base.
std::vector<float> radialFalloff(int width, int height, float exponent);

// Turbulence: absolute tileable noise with periods (periodX, periodY) turned into
// power((1 - (noise + 1) / 2) * gain, gain). Weak turbulence is bright, strong goes dark.
std::vector<float> turbulenceLevels(int width, int height, double periodX, double periodY,
                                    float gain);

// A disc: radialFalloff(exponent) plus (noise + 1) * noiseGain * (falloff + 0.4), with noise the
// tileable noise of period 2 (absolute when `absoluteNoise`).
std::vector<float> radialNoiseLevels(int width, int height, float exponent, float noiseGain,
                                     bool absoluteNoise);

// Levels as grey texels, every byte of a texel the same: integer part of level * 255, levels
// above 1 taken as 1, levels below 0 (which the show's arguments never produce) and NaN as 0.
std::vector<uint8_t> greyTexels(const std::vector<float>& levels, int bytesPerTexel);
