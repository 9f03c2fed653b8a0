/*
 * Steps a cube of fluid by 40 ms, driven by a swaying upward jet that injects density near the
 * floor. A step builds the sources from the simulated time, updates and projects the velocity, and
 * only then moves the density with the finished flow. The source arrays double as the second
 * buffer of each field and as scratch for the projection, so they are rebuilt at the start of each
 * step. State carried between steps is the velocity, the density and the simulated time.
 */
#include "reference_volume.h"

#include <cmath>

namespace {

// For n 22 the strides are 1, 24 and 576, so cell (1, 2, 3) is at 1 + 48 + 1728 = 1777.
int ix(int n, int i, int j, int k) {
    return i + (n + 2) * j + (n + 2) * (n + 2) * k;
}

void addSource(int n, float* x, const float* s, float dt) {
    for (int c = 0; c < (n + 2) * (n + 2) * (n + 2); ++c) {
        x[c] += dt * s[c];
    }
}

// The kind names the axis whose velocity component x holds: 1 for i, 2 for j, 3 for k. That
// component changes sign across its own pair of walls and is copied across the others; kind 0 is
// copied everywhere.
void setBoundary(int n, int kind, float* x) {
    for (int a = 1; a <= n; ++a) {
        for (int b = 1; b <= n; ++b) {
            x[ix(n, 0, a, b)] = kind == 1 ? -x[ix(n, 1, a, b)] : x[ix(n, 1, a, b)];
            x[ix(n, n + 1, a, b)] = kind == 1 ? -x[ix(n, n, a, b)] : x[ix(n, n, a, b)];
            x[ix(n, a, 0, b)] = kind == 2 ? -x[ix(n, a, 1, b)] : x[ix(n, a, 1, b)];
            x[ix(n, a, n + 1, b)] = kind == 2 ? -x[ix(n, a, n, b)] : x[ix(n, a, n, b)];
            x[ix(n, a, b, 0)] = kind == 3 ? -x[ix(n, a, b, 1)] : x[ix(n, a, b, 1)];
            x[ix(n, a, b, n + 1)] = kind == 3 ? -x[ix(n, a, b, n)] : x[ix(n, a, b, n)];
        }
    }
    const int e = n + 1;
    // A double, so the float sum is multiplied in double precision and rounded once when stored; a
    // float constant could change the last bit.
    const double third = 0.3333333333333333;
    x[ix(n, 0, 0, 0)] = (x[ix(n, 1, 0, 0)] + x[ix(n, 0, 1, 0)] + x[ix(n, 0, 0, 1)]) * third;
    x[ix(n, e, 0, 0)] = (x[ix(n, n, 0, 0)] + x[ix(n, e, 1, 0)] + x[ix(n, e, 0, 1)]) * third;
    x[ix(n, 0, e, 0)] = (x[ix(n, 1, e, 0)] + x[ix(n, 0, n, 0)] + x[ix(n, 0, e, 1)]) * third;
    x[ix(n, e, e, 0)] = (x[ix(n, n, e, 0)] + x[ix(n, e, n, 0)] + x[ix(n, e, e, 1)]) * third;
    x[ix(n, 0, 0, e)] = (x[ix(n, 1, 0, e)] + x[ix(n, 0, 1, e)] + x[ix(n, 0, 0, n)]) * third;
    x[ix(n, e, 0, e)] = (x[ix(n, n, 0, e)] + x[ix(n, e, 1, e)] + x[ix(n, e, 0, n)]) * third;
    x[ix(n, 0, e, e)] = (x[ix(n, 1, e, e)] + x[ix(n, 0, n, e)] + x[ix(n, 0, e, n)]) * third;
    x[ix(n, e, e, e)] = (x[ix(n, n, e, e)] + x[ix(n, e, n, e)] + x[ix(n, e, e, n)]) * third;
}

// Each sweep uses values already updated at the lower neighbours and old ones at the upper. The
// order of the six additions affects rounding, so reordering them can break exact agreement with
// another solver.
void relax(int n, int kind, float* x, const float* x0, float coef, float divisor) {
    const float inverse = 1.0f / divisor;
    for (int sweep = 0; sweep < 20; ++sweep) {
        for (int k = 1; k <= n; ++k) {
            for (int j = 1; j <= n; ++j) {
                for (int i = 1; i <= n; ++i) {
                    x[ix(n, i, j, k)] = (x0[ix(n, i, j, k)] +
                                         coef * (x[ix(n, i, j - 1, k)] + x[ix(n, i, j + 1, k)] +
                                                 x[ix(n, i - 1, j, k)] + x[ix(n, i, j, k - 1)] +
                                                 x[ix(n, i, j, k + 1)] + x[ix(n, i + 1, j, k)])) *
                                        inverse;
                }
            }
        }
        setBoundary(n, kind, x);
    }
}

// The step passes a diff of 0, which makes coef 0 and the divisor 1: for finite values each sweep
// then just copies the interior of x0 into x and sets the border.
void diffuse(int n, int kind, float* x, const float* x0, float diff, float dt) {
    const float coef = dt * diff * n * n * n;
    relax(n, kind, x, x0, coef, 1 + 6 * coef);
}

void advect(int n, int kind, float* d, const float* d0, const float* u, const float* v,
            const float* w, float dt) {
    const float dt0 = dt * n;
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                float px = i - dt0 * u[ix(n, i, j, k)];
                float py = j - dt0 * v[ix(n, i, j, k)];
                float pz = k - dt0 * w[ix(n, i, j, k)];
                // Positions stop half a cell outside the first and last interior cells, so both
                // samples stay inside the array. With dt0 0.88, i 5 and u 10, px is -3.8 and
                // becomes 0.5: cells 0 and 1 weigh half each.
                if (px < 0.5f)
                    px = 0.5f;
                if (px > n + 0.5f)
                    px = n + 0.5f;
                if (py < 0.5f)
                    py = 0.5f;
                if (py > n + 0.5f)
                    py = n + 0.5f;
                if (pz < 0.5f)
                    pz = 0.5f;
                if (pz > n + 0.5f)
                    pz = n + 0.5f;
                const int i0 = static_cast<int>(px);
                const int j0 = static_cast<int>(py);
                const int k0 = static_cast<int>(pz);
                const int i1 = i0 + 1;
                const int j1 = j0 + 1;
                const int k1 = k0 + 1;
                const float sx1 = px - i0;
                const float sx0 = 1 - sx1;
                const float sy1 = py - j0;
                const float sy0 = 1 - sy1;
                const float sz1 = pz - k0;
                const float sz0 = 1 - sz1;
                // Blends the eight surrounding cells with weights that sum to one, apart from
                // rounding. The output must not share storage with d0, as later cells may still
                // read the old values.
                d[ix(n, i, j, k)] =
                    sz0 * (sx0 * (sy0 * d0[ix(n, i0, j0, k0)] + sy1 * d0[ix(n, i0, j1, k0)]) +
                           sx1 * (sy0 * d0[ix(n, i1, j0, k0)] + sy1 * d0[ix(n, i1, j1, k0)])) +
                    sz1 * (sx0 * (sy0 * d0[ix(n, i0, j0, k1)] + sy1 * d0[ix(n, i0, j1, k1)]) +
                           sx1 * (sy0 * d0[ix(n, i1, j0, k1)] + sy1 * d0[ix(n, i1, j1, k1)]));
            }
        }
    }
    setBoundary(n, kind, d);
}

// Solves for a pressure p whose gradient cancels the divergence, then subtracts that gradient.
// Both p and div are overwritten, so they must be arrays whose contents are no longer needed.
void project(int n, float* u, float* v, float* w, float* p, float* div) {
    const float h = 1.0f / n;
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                div[ix(n, i, j, k)] =
                    -0.5f * h *
                    (u[ix(n, i + 1, j, k)] - u[ix(n, i - 1, j, k)] + v[ix(n, i, j + 1, k)] -
                     v[ix(n, i, j - 1, k)] + w[ix(n, i, j, k + 1)] - w[ix(n, i, j, k - 1)]);
                // The solve starts from zero, so whatever the scratch array held before has no
                // influence on the pressure.
                p[ix(n, i, j, k)] = 0;
            }
        }
    }
    setBoundary(n, 0, div);
    setBoundary(n, 0, p);
    relax(n, 0, p, div, 1, 6);
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                u[ix(n, i, j, k)] -= 0.5f * n * (p[ix(n, i + 1, j, k)] - p[ix(n, i - 1, j, k)]);
                v[ix(n, i, j, k)] -= 0.5f * n * (p[ix(n, i, j + 1, k)] - p[ix(n, i, j - 1, k)]);
                w[ix(n, i, j, k)] -= 0.5f * n * (p[ix(n, i, j, k + 1)] - p[ix(n, i, j, k - 1)]);
            }
        }
    }
    setBoundary(n, 1, u);
    setBoundary(n, 2, v);
    setBoundary(n, 3, w);
}

}  // namespace

// The other arrays take their size from u, so u must stay declared before them. All fields start
// at zero.
ReferenceVolume::ReferenceVolume(int n)
    : n(n),
      u((n + 2) * (n + 2) * (n + 2)),
      v(u.size()),
      w(u.size()),
      uSrc(u.size()),
      vSrc(u.size()),
      wSrc(u.size()),
      density(u.size()),
      densitySrc(u.size()) {}

void ReferenceVolume::step() {
    for (size_t c = 0; c < u.size(); ++c) {
        uSrc[c] = vSrc[c] = wSrc[c] = 0;
        // The small negative source drains 0.0002 from the density per step; nothing here clamps
        // the result at zero.
        densitySrc[c] = -0.005f;
    }
    // The sines are evaluated in double and rounded to float on storing. At time 0 wobbleX is
    // about 0.117 and wobbleZ is 0, so after scaling to length 30 the force is about (3.48, 29.8,
    // 0).
    const float wobbleX = 0.3 * std::sin(0.005 * simTimeMs + 0.4);
    const float wobbleZ = 0.3 * std::sin(0.0033333333333333335 * simTimeMs);
    const float length = std::sqrt(wobbleX * wobbleX + 1 * 1 + wobbleZ * wobbleZ);
    const float toUnit = 1 / length;
    const float force[3] = {wobbleX * toUnit * 30, 1 * toUnit * 30, wobbleZ * toUnit * 30};
    const float amount = n * n * n * 0.000006;
    const int m = n / 2;
    // For n 22, m is 11 and the jet covers cells 9 to 12 in i and k. An n below 4 would make m - 2
    // negative and index outside the grid.
    for (int k = m - 2; k <= m + 1; ++k) {
        for (int i = m - 2; i <= m + 1; ++i) {
            for (int j = 0; j <= 2; ++j) {
                uSrc[ix(n, i, j, k)] = force[0];
                vSrc[ix(n, i, j, k)] = force[1];
                wSrc[ix(n, i, j, k)] = force[2];
                // Density skips the border layer at j 0. For n 22 the source is 0.063888 * 70,
                // about 4.47, which adds about 0.18 per step.
                if (j > 0)
                    densitySrc[ix(n, i, j, k)] = amount * 70;
            }
        }
    }
    const float dt = 40 * 0.001;
    addSource(n, u.data(), uSrc.data(), dt);
    addSource(n, v.data(), vSrc.data(), dt);
    addSource(n, w.data(), wSrc.data(), dt);
    diffuse(n, 1, uSrc.data(), u.data(), 0, dt);
    diffuse(n, 2, vSrc.data(), v.data(), 0, dt);
    diffuse(n, 3, wSrc.data(), w.data(), 0, dt);
    // From here the velocity is in the source arrays, and u and v serve as pressure and divergence
    // until advection refills them.
    project(n, uSrc.data(), vSrc.data(), wSrc.data(), u.data(), v.data());
    // All three components are carried by the same projected velocity, so the source arrays must
    // stay untouched until the last of these calls.
    advect(n, 1, u.data(), uSrc.data(), uSrc.data(), vSrc.data(), wSrc.data(), dt);
    advect(n, 2, v.data(), vSrc.data(), uSrc.data(), vSrc.data(), wSrc.data(), dt);
    advect(n, 3, w.data(), wSrc.data(), uSrc.data(), vSrc.data(), wSrc.data(), dt);
    project(n, u.data(), v.data(), w.data(), uSrc.data(), vSrc.data());
    addSource(n, density.data(), densitySrc.data(), dt);
    diffuse(n, 0, densitySrc.data(), density.data(), 0, dt);
    advect(n, 0, density.data(), densitySrc.data(), u.data(), v.data(), w.data(), dt);
    // Advanced last, so the first step computes its force at time 0.
    simTimeMs += 40;
}
