#pragma once

#include <cstdint>
#include <memory>

#include "gfx/gl.h"

// A 2D texture with its size and client pixel format. Created empty (contents undefined),
// linear filtering and repeat wrapping, no mipmaps; filled by a generator or a render.
class Texture {
public:
    Texture(int width, int height, GLenum target, GLint internalFormat, GLenum format, GLenum type);

    int width;
    int height;
    uint32_t glName = 0;
    GLenum format;
    int bitsPerPixel;  // 8 for GL_ALPHA, 24 for GL_RGB, 32 for GL_RGBA, 0 otherwise
    GLenum target;
    int absNoise = 0;  // when 1, gradient noise for this texture takes absolute values
};

// An empty size x size RGBA texture: the format of every colour texture of the show.
std::unique_ptr<Texture> makeColourTexture(int size);
