/*
 * Advances velocity or density on a square grid by adding sources, diffusing, and carrying the
 * values along the flow. Velocity is also projected twice to reduce its divergence, once before it
 * carries itself and once after. Fields and source arrays swap roles between stages, so the order
 * of calls matters and the source arrays hold scratch values on return. Diffusion, advection and
 * projection each end by setting the border that later stages read.
 */
#include "reference_fluid2d.h"

namespace reference2d {

namespace {

int ix(int n, int i, int j) {
    return i + (n + 2) * j;
}

void addSource(int n, float* x, const float* s, float dt) {
    for (int k = 0; k < (n + 2) * (n + 2); ++k) {
        x[k] += dt * s[k];
    }
}

// Kind 1 negates across the walls at either end of i and kind 2 across those of j, so the velocity
// through the wall averages to zero: 3 beside it gives -3 in the border. Kind 0 copies.
void setBoundary(int n, int kind, float* x) {
    for (int a = 1; a <= n; ++a) {
        x[ix(n, 0, a)] = kind == 1 ? -x[ix(n, 1, a)] : x[ix(n, 1, a)];
        x[ix(n, n + 1, a)] = kind == 1 ? -x[ix(n, n, a)] : x[ix(n, n, a)];
        x[ix(n, a, 0)] = kind == 2 ? -x[ix(n, a, 1)] : x[ix(n, a, 1)];
        x[ix(n, a, n + 1)] = kind == 2 ? -x[ix(n, a, n)] : x[ix(n, a, n)];
    }
    // The corners come last because they average edge cells the loop has just written.
    x[ix(n, 0, 0)] = 0.5f * (x[ix(n, 1, 0)] + x[ix(n, 0, 1)]);
    x[ix(n, 0, n + 1)] = 0.5f * (x[ix(n, 1, n + 1)] + x[ix(n, 0, n)]);
    x[ix(n, n + 1, 0)] = 0.5f * (x[ix(n, n, 0)] + x[ix(n, n + 1, 1)]);
    x[ix(n, n + 1, n + 1)] = 0.5f * (x[ix(n, n, n + 1)] + x[ix(n, n + 1, n)]);
}

// The sweeps work in place: a cell reads this sweep's values at i - 1 and j - 1 but the previous
// ones at i + 1 and j + 1. Writing to a separate copy would change the result.
void relax(int n, int kind, float* x, const float* x0, float coef, float divisor) {
    for (int sweep = 0; sweep < 20; ++sweep) {
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                x[ix(n, i, j)] =
                    (x0[ix(n, i, j)] + coef * (x[ix(n, i - 1, j)] + x[ix(n, i, j - 1)] +
                                               x[ix(n, i, j + 1)] + x[ix(n, i + 1, j)])) *
                    (1.0f / divisor);
            }
        }
        setBoundary(n, kind, x);
    }
}

void diffuse(int n, int kind, float* x, const float* x0, float diff, float dt) {
    const float coef = dt * diff * n * n;
    relax(n, kind, x, x0, coef, 1 + 4 * coef);
}

void advect(int n, int kind, float* d, const float* d0, const float* u, const float* v, float dt) {
    const float dt0 = dt * n;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            float px = i - dt0 * u[ix(n, i, j)];
            float py = j - dt0 * v[ix(n, i, j)];
            // Clamping keeps i0 within 0 to n, so i1 reaches the border at most. With dt0 12.8, i
            // 10 and u 0.2, px is 7.44: column 7 weighs 0.56 and column 8 0.44.
            if (px < 0.5f)
                px = 0.5f;
            if (px > n + 0.5f)
                px = n + 0.5f;
            if (py < 0.5f)
                py = 0.5f;
            if (py > n + 0.5f)
                py = n + 0.5f;
            const int i0 = static_cast<int>(px);
            const int i1 = i0 + 1;
            const int j0 = static_cast<int>(py);
            const int j1 = j0 + 1;
            const float s1 = px - i0;
            const float s0 = 1 - s1;
            const float t1 = py - j0;
            const float t0 = 1 - t1;
            d[ix(n, i, j)] = s0 * (t0 * d0[ix(n, i0, j0)] + t1 * d0[ix(n, i0, j1)]) +
                             s1 * (t0 * d0[ix(n, i1, j0)] + t1 * d0[ix(n, i1, j1)]);
        }
    }
    setBoundary(n, kind, d);
}

void project(int n, float* u, float* v, float* p, float* div) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            div[ix(n, i, j)] = -0.5f *
                               (u[ix(n, i + 1, j)] - u[ix(n, i - 1, j)] + v[ix(n, i, j + 1)] -
                                v[ix(n, i, j - 1)]) /
                               n;
            p[ix(n, i, j)] = 0;
        }
    }
    setBoundary(n, 0, div);
    setBoundary(n, 0, p);
    relax(n, 0, p, div, 1, 4);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            u[ix(n, i, j)] -= 0.5f * n * (p[ix(n, i + 1, j)] - p[ix(n, i - 1, j)]);
            v[ix(n, i, j)] -= 0.5f * n * (p[ix(n, i, j + 1)] - p[ix(n, i, j - 1)]);
        }
    }
    setBoundary(n, 1, u);
    setBoundary(n, 2, v);
}

}  // namespace

void densityStep(int n, float* x, float* xSrc, const float* u, const float* v, float diff,
                 float dt) {
    addSource(n, x, xSrc, dt);
    diffuse(n, 0, xSrc, x, diff, dt);
    advect(n, 0, x, xSrc, u, v, dt);
}

void velocityStep(int n, float* u, float* v, float* uSrc, float* vSrc, float visc, float dt) {
    addSource(n, u, uSrc, dt);
    addSource(n, v, vSrc, dt);
    diffuse(n, 1, uSrc, u, visc, dt);
    diffuse(n, 2, vSrc, v, visc, dt);
    // The diffused velocity now lives in the source arrays, which frees u and v to hold the
    // pressure and divergence.
    project(n, uSrc, vSrc, u, v);
    advect(n, 1, u, uSrc, uSrc, vSrc, dt);
    advect(n, 2, v, vSrc, uSrc, vSrc, dt);
    project(n, u, v, uSrc, vSrc);
}

}  // namespace reference2d
