#pragma once

#include <cstdint>
#include <vector>

#include "gfx/texture.h"

// Level 0 of an RGBA texture as GL holds it, row v = 0 first.
inline std::vector<uint8_t> texelsOf(const Texture& texture) {
    std::vector<uint8_t> texels(static_cast<size_t>(texture.width) * texture.height * 4);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}
