#include "fluid/vapour_effect_2d.h"

#include "fluid/vapour2d.h"
#include "gfx/gl.h"
#include "gfx/screen.h"

VapourEffect2D::VapourEffect2D() {
    vapour2d::setUp();
}

void VapourEffect2D::start(uint32_t timeMs) {
    startTimeMs = timeMs;
}

// Leaves blending and depth state as it found them; the quads are opaque.
void VapourEffect2D::render(uint32_t timeMs) {
    vapour2d::writeSources(static_cast<int32_t>(timeMs - startTimeMs));
    setUnitOrtho();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
    vapour2d::step();
    vapour2d::drawDensity();
}
