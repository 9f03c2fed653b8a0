#pragma once

#include <vector>

// A 2D field driven like the show's plume: density injected and an upward, swaying force just
// below it at the bottom centre, a small negative density source everywhere else. The
// benchmark and the comparison with the reference step it with either solver.
struct Plume2D {
    explicit Plume2D(int n);

    // Refills the three source arrays for the given step, as the solver destroys them.
    void writeSources(int step);

    template <typename VelocityStep, typename DensityStep>
    void advance(VelocityStep velocityStep, DensityStep densityStep) {
        velocityStep(n, u.data(), v.data(), uSrc.data(), vSrc.data(), viscosity, dt);
        densityStep(n, density.data(), densitySrc.data(), u.data(), v.data(), diffusion, dt);
    }

    int n;
    float dt = 0.1f;
    float diffusion = 0.00001f;
    float viscosity = 0.0001f;
    std::vector<float> u, v, uSrc, vSrc, density, densitySrc;
};
