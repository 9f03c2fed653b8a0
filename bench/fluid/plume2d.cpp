/*
 * Sizes the plume's arrays with a one-cell border around n by n cells and rewrites its sources for
 * each step.
 */
#include "plume2d.h"

#include <cmath>

Plume2D::Plume2D(int n)
    : n(n),
      u((n + 2) * (n + 2)),
      v(u.size()),
      uSrc(u.size()),
      vSrc(u.size()),
      density(u.size()),
      densitySrc(u.size()) {}

void Plume2D::writeSources(int step) {
    const int s = n + 2;
    const float phase = 0.04f * static_cast<float>(step);
    for (size_t k = 0; k < u.size(); ++k) {
        uSrc[k] = 0.0f;
        vSrc[k] = 0.0f;
        densitySrc[k] = -0.004f;
    }
    densitySrc[n / 2 + 4 * s] = static_cast<float>(n * n) * 0.002025f;
    uSrc[n / 2 + s] = 4.0f * std::sin(phase);
    // The absolute value keeps the lift between 20 and 70.
    vSrc[n / 2 + s] = 50.0f * std::fabs(std::sin(0.5f * phase)) + 20.0f;
}
