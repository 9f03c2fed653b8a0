#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/text_rasteriser.h"

// A bitmap as rasteriseText delivers it: four bytes per pixel, bottom row first, filled before
// the drawing with a byte no rasteriser writes, so that untouched pixels show.
struct TextBitmap {
    int width;
    int height;
    std::vector<uint8_t> pixels;

    TextBitmap(int width, int height, uint8_t fill = 0x5A)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height * 4, fill) {}

    // The grey (the blue byte) of pixel (x, y) counted from the top, as the word is laid out.
    uint8_t grey(int x, int yFromTop) const {
        return pixels[(static_cast<size_t>(height - 1 - yFromTop) * width + x) * 4];
    }
    bool rowInked(int yFromTop) const {
        for (int x = 0; x < width; ++x) {
            if (grey(x, yFromTop) != 0) {
                return true;
            }
        }
        return false;
    }
};

// The word in the titles' face, in a bitmap of the given size.
inline TextBitmap rasteriseTitleWord(const char* text, int fontHeight, int width, int height) {
    TextBitmap bitmap(width, height);
    EXPECT_TRUE(platform::rasteriseText(fontHeight, text, "Arial Bold", bitmap.pixels.data(),
                                        width, height));
    return bitmap;
}
