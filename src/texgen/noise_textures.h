#pragma once

#include "gfx/texture.h"

// Generated surface textures: each fills every texel of the texture at its own size and format
// and uploads level 0, row 0 first. Start-up work; the noise rows are computed in parallel with
// the same bytes as a single sweep.

// Random bytes from the process's random sequence: R, G, B (and A) of each texel in turn.
void fillRandom(Texture& texture);

// Grey turbulence tiling with periods (periodX, periodY); sets the texture's absNoise to 1.
void fillTurbulence(Texture& texture, double periodX, double periodY, float gain);

// A bright disc falling off with `exponent`, in a noisy halo of strength noiseGain; the noise is
// signed unless the texture's absNoise is 1.
void fillRadialNoise(Texture& texture, float exponent, float noiseGain);
