#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/gl.h"

// Pixel readback of the current framebuffer for GL tests. Rows count from the bottom, as GL has
// them.
using Rgba = std::array<uint8_t, 4>;

inline Rgba readPixel(int x, int y) {
    Rgba pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

inline std::vector<uint8_t> readRgba(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The driver's verdict on the program text last uploaded: -1 when it compiled.
inline GLint programErrorPosition() {
    GLint position = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    return position;
}
