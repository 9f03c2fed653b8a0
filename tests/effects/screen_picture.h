#pragma once

#include <cstdint>
#include <vector>

#include "gfx/gl.h"
#include "support/gl_readback.h"

// The window as the slots below a screen-space effect leave it: filled with one grey, depth
// testing on, blending and texturing off.
inline void fillWindow(uint8_t grey) {
    glViewport(0, 0, 640, 480);
    glClearColor(grey / 255.0f, grey / 255.0f, grey / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

// The red channel of the whole window, rows from the bottom as GL has them.
inline std::vector<uint8_t> windowReds() {
    const std::vector<uint8_t> rgba = readRgba(0, 0, 640, 480);
    std::vector<uint8_t> reds(rgba.size() / 4);
    for (size_t k = 0; k < reds.size(); ++k) {
        reds[k] = rgba[k * 4];
    }
    return reds;
}
