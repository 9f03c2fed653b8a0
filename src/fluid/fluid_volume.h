#pragma once

#include <cstdint>
#include <vector>

#include "fluid/boundary_kind.h"
#include "gfx/gl.h"
#include "scene/vec3.h"

// A cube of vapour: stable fluids on n^3 cells with one border cell on every side, stepped on
// its own clock in fixed steps of 40 ms of simulated time, at most one per call. Each step
// injects density and an upward, slowly wandering force in a block at the bottom centre and
// lets all density fade. Arrays hold stride^3 floats, cell (i, j, k) at
// i + stride * j + stride^2 * k: i along x, j up, k in depth. The volume also carries what its
// drawing needs, a shading field and a 3D luminance-alpha texture, so construction needs a
// current GL context with the 3D texture entry points.
class FluidVolume {
public:
    static constexpr int relaxSweeps = 20;

    explicit FluidVolume(int n);
    virtual ~FluidVolume() = default;

    // Takes one step when a whole stepMs has gathered since the last steps; the rest of the
    // elapsed time stays in accumMs for later calls. A step prepared ahead is taken as it was
    // computed.
    virtual void step();
    // Computes the next step now, into fields of its own, for the next step to take: a step's
    // result depends only on the fields and simTimeMs, not on when it is taken, so the frame
    // that takes it draws the same bits. Called after a frame has been handed to the driver,
    // it runs while the rasteriser draws. reset and clear discard it; any other change to the
    // fields in between is not seen by it.
    void prepareNextStep();
    // Shading, then the far faces of the glass box, the slices and the near faces, in the
    // current modelview.
    virtual void render();
    // Empties the fields and restarts the clock from time 0, not from the current time.
    virtual void reset();
    // Face cells copy their interior neighbours (negated across the faces the velocity
    // component of `kind` points through); each corner takes a third of its three edge
    // neighbours; edge cells are never written.
    virtual void setBoundary(int n, BoundaryKind kind, float* x);
    // densitySrc = amount * 70 on the 4 x 2 x 4 block of rows 1 and 2 around the centre line.
    virtual void addCentreDensity(float amount);

    void setTime(uint32_t timeMs);
    // Zeroes the velocity, density and source arrays; shade, texture and clock are untouched.
    void clear();
    // The force on the 4 x 3 x 4 block of rows 0 to 2 around the centre line.
    void addCentreForce(Vec3 force);

    // The solver, as in fluid2d with six neighbours, trilinear advection and h = 1 / n. Each
    // relaxation sweeps the interior in memory order (k, then j, then i).
    void addSource(int n, float* x, const float* s, float dt);
    void relax(int n, BoundaryKind kind, float* x, const float* x0, float coef, float divisor);
    void diffuse(int n, BoundaryKind kind, float* x, const float* x0, float diff, float dt);
    void advect(int n, BoundaryKind kind, float* d, const float* d0, const float* u, const float* v,
                const float* w, float dt);
    void project(int n, float* u, float* v, float* w, float* p, float* div);
    void densityStep(int n, float* x, float* xSrc, const float* u, const float* v, const float* w,
                     float diff, float dt);
    void velocityStep(int n, float* u, float* v, float* w, float* uSrc, float* vSrc, float* wSrc,
                      float visc, float dt);

    // The stages of render.
    void computeShading();
    void drawSlices();
    // side 0: the three faces away from the viewer, 1: the three towards it, else none.
    void drawBox(int side);

    int gridSize;
    int stride;
    float diffusion = 0.0f;
    float viscosity = 0.0f;
    std::vector<float> velX, velY, velZ;
    std::vector<float> velXSrc, velYSrc, velZSrc;
    std::vector<float> density;
    std::vector<float> densitySrc;
    std::vector<float> shade;
    Vec3 lightDir;
    GLuint texture = 0;
    GLenum texFormat = GL_LUMINANCE_ALPHA;
    GLenum texType = GL_FLOAT;
    int texSize = 32;
    std::vector<float> texStaging;  // texSize^3 luminance-alpha pairs, zero until drawn
    int currentMs = 0;
    int prevMs = 0;
    float stepMs = 40.0f;
    float simTimeMs = 0.0f;
    float accumMs = 0.0f;

private:
    int cellIndex(int i, int j, int k) const { return i + stride * (j + stride * k); }
    // One step's sources and solver on the fields, at simTimeMs (which it leaves unchanged).
    void simulateStep();
    // Exchanges the fields that carry over from step to step with the prepared ones.
    void swapPreparedFields();

    std::vector<float> preparedVelX, preparedVelY, preparedVelZ, preparedDensity;
    bool stepPrepared = false;
};
