#pragma once

#include <cstdint>

#include "gfx/texture.h"

// Replaces level 0 of the texture with width x height texels of its own format (also the internal
// format), unsigned bytes, first row at v = 0. Leaves the texture bound.
void uploadTexels(const Texture& texture, const uint8_t* texels);
