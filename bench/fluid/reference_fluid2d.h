#pragma once

// The 2D stable-fluids step written the textbook way, as the yardstick for fluid2d: every
// access computes its index from (i, j), every loop visits the cells column by column, and the
// arithmetic follows the same order of operations, so both give bit-identical fields.
namespace reference2d {

void densityStep(int n, float* x, float* xSrc, const float* u, const float* v, float diff,
                 float dt);
void velocityStep(int n, float* u, float* v, float* uSrc, float* vSrc, float visc, float dt);

}  // namespace reference2d
