#include "fluid/vapour_effect_3d.h"

#include <cmath>

#include "gfx/gl.h"
#include "scene/camera.h"
#include "scene/point_light.h"

VapourEffect3D::VapourEffect3D() : fluidVolume(std::make_unique<FluidVolume>(volumeCells)) {}

void VapourEffect3D::start(uint32_t) {
    fluidVolume->reset();
}

namespace {

// Light 0 is given under an identity modelview, so it stays fixed to the camera: up, right
// and behind the viewer.
void setLightAndMaterial() {
    setPointLight(5.0f, 10.0f, 10.0f);
    const GLfloat material[] = {1.0f, 1.0f, 1.0f, 0.1f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

// About z, y and x in turn, from the absolute time: the cube's +z stays turned towards the
// viewer, so its slices are always drawn back to front.
void tilt(uint32_t timeMs) {
    const float t = static_cast<float>(timeMs);
    glRotated(30.0 * std::sin(t * 0.001f + 0.4), 0.0, 0.0, 1.0);
    glRotated(60.0 * std::sin(t * 0.00083333335f + 1.0), 0.0, 1.0, 0.0);
    glRotated(30.0 * std::sin(t * 0.00052631577f), 1.0, 0.0, 0.0);
}

}  // namespace

void VapourEffect3D::render(uint32_t timeMs) {
    fluidVolume->setTime(timeMs);
    fluidVolume->step();
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    setDefaultProjection();
    setLightAndMaterial();
    glTranslatef(0.0f, 0.0f, -1.6f);
    tilt(timeMs);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    fluidVolume->render();
    // Lighting is this effect's own: left on, it would light the fade, grain and titles drawn
    // after it, which rely on the current colour.
    glDisable(GL_LIGHTING);
    if (stepAhead) {
        glFlush();
        fluidVolume->prepareNextStep();
    }
}
