#pragma once

// Screen-space projections and quads shared by the fade, grain, titles and render-target copies.

// Size of the show's picture in pixels, set by the shell before the display opens.
extern int screenWidth;
extern int screenHeight;

// x, y, width, height. In the unit square y runs from the top (0) to the bottom (1); as a
// texture rectangle the values are u, v and the extents in u and v.
struct Rect {
    float x;
    float y;
    float width;
    float height;
};

inline constexpr Rect unitRect{0.0f, 0.0f, 1.0f, 1.0f};

// Projection glOrtho(0, 1, 0, 1, -1, 1), y up; modelview identity; matrix mode left at modelview.
void setUnitOrtho();
// One quad; each vertex sends its texture coordinate to units 0 and 1, then (x, 1 - y, 0).
void drawScreenQuad(const Rect& position, const Rect& texture);
// Projection in pixels, origin top-left, y down; modelview identity.
void setPixelOrtho();
// A w x h quad standing on the bottom edge of the screen, moved right by x and down by y,
// texture v = 0 at its bottom.
void drawPixelQuad(float x, float y, int width, int height);
