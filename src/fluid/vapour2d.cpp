#include "fluid/vapour2d.h"

#include <cmath>

#include "fluid/fluid2d.h"
#include "gfx/gl.h"

namespace vapour2d {

int gridSize = 128;
float timeStep = 0.1f;
float diffusion = 0.00001f;
float viscosity = 0.0f;
std::vector<float> velX;
std::vector<float> velY;
std::vector<float> velXSrc;
std::vector<float> velYSrc;
std::vector<float> density;
std::vector<float> densitySrc;

namespace {

// drawDensity as one indexed batch: a vertex at every cell centre, border cells included,
// coloured from the density each frame. Each quad lists the same four vertices, in the same
// order, as one drawn cell by cell would.
std::vector<float> vertexPositions;
std::vector<float> vertexColours;
std::vector<GLuint> quadIndices;

void setUpDrawing(int n) {
    const int side = n + 2;
    const float h = 1.0f / static_cast<float>(n);
    vertexPositions.assign(static_cast<size_t>(side) * side * 2, 0.0f);
    vertexColours.assign(static_cast<size_t>(side) * side * 3, 0.0f);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            float* position = &vertexPositions[2 * (i + side * j)];
            position[0] = (static_cast<float>(i) - 0.5f) * h;
            position[1] = (static_cast<float>(j) - 0.5f) * h;
        }
    }
    quadIndices.clear();
    quadIndices.reserve(static_cast<size_t>(n + 1) * (n + 1) * 4);
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const auto cell = static_cast<GLuint>(i + side * j);
            quadIndices.insert(quadIndices.end(), {cell, cell + 1, cell + 1 + side, cell + side});
        }
    }
}

}  // namespace

void setUp() {
    viscosity = 0.0f;
    gridSize = 128;
    timeStep = 0.1f;
    diffusion = 0.00001f;
    const size_t cells = static_cast<size_t>(gridSize + 2) * (gridSize + 2);
    for (std::vector<float>* array : {&velX, &velY, &velXSrc, &velYSrc, &density, &densitySrc}) {
        array->assign(cells, 0.0f);
    }
    setUpDrawing(gridSize);
}

void writeSources(int32_t elapsedMs) {
    const int n = gridSize;
    const int side = n + 2;
    const double e = elapsedMs;
    for (size_t k = 0; k < density.size(); ++k) {
        velYSrc[k] = 0.0f;
        velXSrc[k] = 0.0f;
        densitySrc[k] = -0.004f;
    }
    densitySrc[n / 2 + side * 4] = static_cast<float>(n * n * 0.002025);
    velXSrc[n / 2 + side] = static_cast<float>(4.0 * std::sin(0.002 * e));
    velYSrc[n / 2 + side] = static_cast<float>(50.0 * std::fabs(std::sin(0.001 * e)) + 20.0);
}

void step() {
    fluid2d::velocityStep(gridSize, velX.data(), velY.data(), velXSrc.data(), velYSrc.data(),
                          viscosity, timeStep);
    fluid2d::densityStep(gridSize, density.data(), densitySrc.data(), velX.data(), velY.data(),
                         diffusion, timeStep);
}

void drawDensity() {
    for (size_t k = 0; k < density.size(); ++k) {
        float* colour = &vertexColours[3 * k];
        colour[0] = colour[1] = colour[2] = density[k];
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertexPositions.data());
    glColorPointer(3, GL_FLOAT, 0, vertexColours.data());
    glDrawElements(GL_QUADS, static_cast<GLsizei>(quadIndices.size()), GL_UNSIGNED_INT,
                   quadIndices.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace vapour2d
