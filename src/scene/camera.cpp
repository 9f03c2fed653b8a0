#include "scene/camera.h"

#include <cmath>

#include "gfx/gl.h"
#include "scene/vec3.h"

namespace {
// pi / 360 with pi taken as 3.14159265358979: degrees to radians, halved.
constexpr double halfDegreesToRadians = 0.008726646259971639;
}  // namespace

void perspective(double fovYDeg, double aspect, double zNear, double zFar) {
    const double half = fovYDeg * halfDegreesToRadians;
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) {
        return;
    }
    const double cotangent = std::cos(half) / sine;
    GLfloat m[16] = {};
    m[0] = static_cast<GLfloat>(cotangent / aspect);
    m[5] = static_cast<GLfloat>(cotangent);
    m[10] = static_cast<GLfloat>(-(zFar + zNear) / depth);
    m[11] = -1.0f;
    m[14] = static_cast<GLfloat>(-2.0 * zNear * zFar / depth);
    glMultMatrixf(m);
}

void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
            double upX, double upY, double upZ) {
    Vec3 forward(static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                 static_cast<float>(centreZ - eyeZ));
    Vec3 up(static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ));
    forward.normalize();
    Vec3 side;
    side.cross(forward, up);
    side.normalize();
    up.cross(side, forward);

    GLfloat m[16] = {};
    m[0] = side.x;
    m[1] = side.y;
    m[2] = side.z;
    m[4] = up.x;
    m[5] = up.y;
    m[6] = up.z;
    m[8] = -forward.x;
    m[9] = -forward.y;
    m[10] = -forward.z;
    m[15] = 1.0f;
    glMultMatrixf(m);
    glTranslatef(static_cast<GLfloat>(-eyeX), static_cast<GLfloat>(-eyeY),
                 static_cast<GLfloat>(-eyeZ));
}

void setDefaultProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    perspective(45.0, 1.33, 0.1, 1200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
