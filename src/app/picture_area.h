#pragma once

// Where the show's 4:3 picture lies in a framebuffer of any size: as large as fits, centred,
// the rest left black.
struct PictureArea {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const PictureArea&) const = default;
};

inline PictureArea pictureArea(int width, int height) {
    // Compare 4 * height with 3 * width to avoid rounding: wider than 4:3 gets side bars.
    if (width * 3 > height * 4) {
        const int pictureWidth = height * 4 / 3;
        return {(width - pictureWidth) / 2, 0, pictureWidth, height};
    }
    const int pictureHeight = width * 3 / 4;
    return {0, (height - pictureHeight) / 2, width, pictureHeight};
}
