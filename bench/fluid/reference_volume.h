#pragma once

#include <vector>

// One 40 ms step of the fluid volume written the textbook way, as the yardstick for
// FluidVolume: the same sources, the same method and the same order of operations, every
// access computing its index from (i, j, k), so both give bit-identical fields.
struct ReferenceVolume {
    explicit ReferenceVolume(int n);

    void step();

    int n;
    float simTimeMs = 0.0f;
    std::vector<float> u, v, w, uSrc, vSrc, wSrc, density, densitySrc;
};
