#pragma once

#include <memory>

#include "scene/harmonic_shape.h"
#include "scene/mesh_draw_list.h"
#include "scene/vec3.h"

// One face: corners counter-clockwise seen from outside; texture coordinates hold (s, t, 0).
struct MeshQuad {
    Vec3 positions[4];
    Vec3 normals[4];
    Vec3 texCoords[4];
};

// A mesh of quads, built once and never changed.
class QuadMesh {
public:
    // segments x segments quads sampling the harmonic surface, quad i * segments + j spanning
    // azimuth step i and polar step j; a null shape takes the defaults. Called once on an empty
    // mesh; segments must be at least 1.
    void buildHarmonic(int segments, const HarmonicShape* shape = nullptr);

    // Uploads the matrices when the environment-map programs are bound, then draws every quad
    // from a display list compiled on the first call.
    void draw();
    // Compiles the display list now (needs GL); draw would otherwise do it the first time.
    void compileDrawList();
    // The same picture in plain immediate mode, one call per vertex attribute.
    void drawImmediate() const;

    int quadCount = 0;
    std::unique_ptr<MeshQuad[]> quads;

private:
    void emitVertices() const;

    MeshDrawList drawList_;
};
