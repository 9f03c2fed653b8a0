#include "gfx/screen.h"

#include "gfx/extensions.h"

int screenWidth = 640;
int screenHeight = 480;

namespace {
void vertexOnBothUnits(float u, float v, float x, float y) {
    glExt.multiTexCoord2f(GL_TEXTURE0_ARB, u, v);
    glExt.multiTexCoord2f(GL_TEXTURE1_ARB, u, v);
    glVertex3f(x, 1.0f - y, 0.0f);
}
}  // namespace

void setUnitOrtho() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawScreenQuad(const Rect& p, const Rect& t) {
    glBegin(GL_QUADS);
    vertexOnBothUnits(t.x, t.y, p.x, p.y);
    vertexOnBothUnits(t.x + t.width, t.y, p.x + p.width, p.y);
    vertexOnBothUnits(t.x + t.width, t.y + t.height, p.x + p.width, p.y + p.height);
    vertexOnBothUnits(t.x, t.y + t.height, p.x, p.y + p.height);
    glEnd();
}

void setPixelOrtho() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, screenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawPixelQuad(float x, float y, int width, int height) {
    // 480 is the screen height the quads are laid out for, whatever screenHeight holds.
    constexpr int bottom = 480;
    glTranslatef(x, y, 0.0f);
    glBegin(GL_QUADS);
    glExt.multiTexCoord2f(GL_TEXTURE0_ARB, 0.0f, 0.0f);
    glVertex2i(0, bottom);
    glExt.multiTexCoord2f(GL_TEXTURE0_ARB, 1.0f, 0.0f);
    glVertex2i(width, bottom);
    glExt.multiTexCoord2f(GL_TEXTURE0_ARB, 1.0f, 1.0f);
    glVertex2i(width, bottom - height);
    glExt.multiTexCoord2f(GL_TEXTURE0_ARB, 0.0f, 1.0f);
    glVertex2i(0, bottom - height);
    glEnd();
    glTranslatef(-x, -y, 0.0f);
}
