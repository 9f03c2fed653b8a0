#pragma once

#include <cstdint>
#include <vector>

#include "scene/vec3.h"

// One vertex of a grid drawn through vertex arrays: 14 packed floats.
struct GridVertex {
    Vec3 restPosition;
    Vec3 position;
    float restTexCoord[2] = {0.0f, 0.0f};  // centred on 0
    float texCoord[2] = {0.0f, 0.0f};
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // opaque black until written
};

static_assert(sizeof(GridVertex) == 14 * sizeof(float), "vertex arrays read packed floats");

// A flat square grid of size x size vertices at z = 0, row by row, drawn as size - 1 triangle
// strips that zig-zag between neighbouring rows.
class GridMesh {
public:
    // Vertex (i, j) sits at column j, row i of a width x height rectangle centred on
    // (centreX, centreY), with texture coordinates spanning texWidth x texHeight centred on 0.
    // Rejects a size below 2 or above maxSize (vertex numbers are 16 bits), leaving it empty.
    bool build(int size, float width, float height, float centreX, float centreY, float texWidth,
               float texHeight);
    void draw() const;

    static constexpr int maxSize = 256;

    std::vector<GridVertex> vertices;
    std::vector<uint16_t> indices;  // size - 1 strips of 2 * size vertex numbers
    int size = 0;
};
