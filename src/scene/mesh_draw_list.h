#pragma once

#include <functional>

#include "gfx/gl.h"

// The generated meshes never change after they are built, so each is compiled once into a
// display list on its first draw and replayed from it afterwards: the same vertex calls, far
// fewer of them per frame. While the environment-map programs are bound, the current matrices
// are uploaded before every draw, buffered or immediate.
class MeshDrawList {
public:
    void draw(const std::function<void()>& emitVertices);
    static void drawImmediate(const std::function<void()>& emitVertices);

private:
    GLuint list_ = 0;
};
