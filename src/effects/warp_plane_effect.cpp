#include "effects/warp_plane_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gfx/gl.h"
#include "scene/camera.h"
#include "texgen/noise_textures.h"

namespace {

constexpr int warpTextureSize = 256;

float shadeOf(double amount) {
    return static_cast<float>(std::min(1.0, std::pow(std::fabs(amount) + 0.7, 6)));
}

void setShade(GridVertex& vertex, float shade, const Vec3& tint) {
    vertex.colour[0] = shade * tint.x;
    vertex.colour[1] = shade * tint.y;
    vertex.colour[2] = shade * tint.z;
}

// Calls warp(vertex) for every vertex off the border.
template <typename Warp>
void forInnerVertices(GridMesh& grid, Warp warp) {
    for (int i = 1; i < grid.size - 1; ++i) {
        for (int j = 1; j < grid.size - 1; ++j) {
            warp(grid.vertices[static_cast<size_t>(i) * grid.size + j]);
        }
    }
}

}  // namespace

namespace warp_plane {

float finiteDivisor(float b) {
    return b == 0.0f ? std::copysign(std::numeric_limits<float>::min(), b) : b;
}

void interferenceWarp(GridMesh& grid, float s, const Vec3& tint) {
    const float k = static_cast<float>(s * 0.08333333333333333);
    const float k2 = 2.0f * k;
    // The rings spread from -c1 and -c2.
    const double c1x = 0.8 * std::sin(k2) - 0.2;
    const double c1y = 0.4 * std::cos(1.2 * k) - 0.2;
    const double c2x = 0.3 * std::cos(k2 + 0.4) + 0.2;
    const double c2y = 0.3 * std::sin(1.4 * k) + 0.2;
    const double level = 0.5 * std::cos(0.5 * k) + 0.8;
    forInnerVertices(grid, [&](GridVertex& vertex) {
        const double x = vertex.restPosition.x;
        const double y = vertex.restPosition.y;
        const double d1 = std::sqrt((x + c1x) * (x + c1x) + (y + c1y) * (y + c1y));
        const double d2 = std::sqrt((x + c2x) * (x + c2x) + (y + c2y) * (y + c2y));
        const float b = finiteDivisor(static_cast<float>((level - 0.5 * std::sin(3.0 * d1)) +
                                                         (level - 0.5 * std::sin(3.0 * d2))));
        vertex.texCoord[0] = vertex.restTexCoord[0] / b + k;
        vertex.texCoord[1] = vertex.restTexCoord[1] / b + k;
        setShade(vertex, shadeOf(b), tint);
    });
}

void rippleWarp(GridMesh& grid, float s, const Vec3& tint) {
    const float k = static_cast<float>(0.04 * s);
    const double radius = 0.2 * std::sin(4.0 * k) + 0.4;
    forInnerVertices(grid, [&](GridVertex& vertex) {
        const double x = vertex.restPosition.x;
        const double y = vertex.restPosition.y;
        const double e = radius - std::sqrt(x * x + y * y);
        vertex.texCoord[0] = static_cast<float>(e * vertex.restTexCoord[0] + k);
        vertex.texCoord[1] = static_cast<float>(e * vertex.restTexCoord[1] + k);
        setShade(vertex, shadeOf(e), tint);
    });
}

}  // namespace warp_plane

WarpPlaneEffect::Parts WarpPlaneEffect::generateParts() {
    return {turbulenceTexels(warpTextureSize, warpTextureSize, 4, 2.0, 2.0, 2.5f)};
}

WarpPlaneEffect::WarpPlaneEffect() : WarpPlaneEffect(generateParts()) {}

WarpPlaneEffect::WarpPlaneEffect(Parts parts)
    : warpTexture(makeColourTexture(warpTextureSize)), grid(std::make_unique<GridMesh>()) {
    uploadTurbulence(*warpTexture, parts.warpTexels);
    grid->build(gridSize, 2.0f, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

void WarpPlaneEffect::start(uint32_t timeMs) {
    startMs = timeMs;
}

void WarpPlaneEffect::onEvent(const TimelineEvent& event) {
    if (event.command == selectWarpCommand) {
        mode = event.intParam;
    }
}

void WarpPlaneEffect::render(uint32_t timeMs) {
    const float dt = static_cast<float>(timeMs - startMs);
    glBindTexture(GL_TEXTURE_2D, warpTexture->glName);
    glEnable(GL_TEXTURE_2D);

    // The 2 x 2 plane at distance 1.5 overfills the 45 degree view: its border stays outside.
    setDefaultProjection();
    glTranslatef(0.0f, 0.0f, -1.5f);

    // The rest coordinates, centred on 0, turn about the texture's centre at 4 degrees a second.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.0f);
    glRotatef(0.004f * dt, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);

    if (mode == interferenceMode) {
        warp_plane::interferenceWarp(*grid, 0.01f * dt, interferenceTint);
    } else if (mode == rippleMode) {
        warp_plane::rippleWarp(*grid, 0.005f * dt, rippleTint);
    }

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    grid->draw();

    glDepthMask(GL_TRUE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
