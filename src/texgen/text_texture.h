#pragma once

#include "gfx/texture.h"

// The face every word of the show is drawn in.
inline constexpr const char* titleFaceName = "Arial Bold";

// Replaces the whole texture with `text` rasterised in the title face at its own size: white on
// black, the cell fontHeight pixels high, the word's top-left corner at the texture's top-left
// (the bitmap's bottom row lands at v = 0). An empty text leaves it all black.
void renderTextToTexture(Texture& texture, const char* text, int fontHeight);
