#pragma once

#include <cstdint>
#include <vector>

// The one 2D field of the show, simulated and drawn by the 2D vapour effect. Arrays are in the
// layout of fluid2d: (gridSize + 2)^2 floats, cell (i, j) at i + (gridSize + 2) * j, j counting
// rows from the bottom of the screen.
namespace vapour2d {

extern int gridSize;
extern float timeStep;
extern float diffusion;
extern float viscosity;
extern std::vector<float> velX;
extern std::vector<float> velY;
extern std::vector<float> velXSrc;
extern std::vector<float> velYSrc;
extern std::vector<float> density;
extern std::vector<float> densitySrc;

// Sets the rates and a 128 x 128 grid, every array zero. Needs no GL state.
void setUp();

// The sources of one frame, elapsedMs after the effect's start: everywhere a density loss of
// 0.004 per unit time; density N * N * 0.002025 at cell (N / 2, 4); at cell (N / 2, 1) a
// sideways force 4 sin(0.002 e), swinging every ~1571 ms, and an upward force
// 50 |sin(0.001 e)| + 20. Written fresh each frame because a step uses them as scratch.
void writeSources(int32_t elapsedMs);

// One step of timeStep: velocity first, then the density along the new velocity.
void step();

// The density as (N + 1)^2 smoothly shaded grey quads between neighbouring cell centres over
// the unit square, in the current projection; the outermost reach half a cell past its edges.
// Colours clamp in the pipeline: density at or below 0 is black, at or above 1 white.
void drawDensity();

}  // namespace vapour2d
