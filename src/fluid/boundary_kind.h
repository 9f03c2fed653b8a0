#pragma once

// Which field a boundary rule is filling, and so which walls reflect it: a scalar continues
// with zero slope through every wall; a velocity component is negated across the walls it
// points through, so nothing flows out of the grid.
enum class BoundaryKind {
    Scalar = 0,     // density, pressure, divergence
    VelocityX = 1,  // negated across the walls of constant x
    VelocityY = 2,  // negated across the walls of constant y
    VelocityZ = 3,  // negated across the walls of constant z (the volume only)
};
