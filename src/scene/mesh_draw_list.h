#pragma once

#include <functional>

#include "gfx/gl.h"

// The generated meshes never change after they are built, so each is compiled once into a
// display list and replayed from it afterwards: the same vertex calls, far fewer of them per
// frame. While the environment-map programs are bound, the current matrices are uploaded before
// every draw, buffered or immediate.
class MeshDrawList {
public:
    // Compiles the list unless it exists. Owners call it at start-up, so that no frame of the
    // show pays for it; a draw before that compiles it itself.
    void compile(const std::function<void()>& emitVertices);
    void draw(const std::function<void()>& emitVertices);
    static void drawImmediate(const std::function<void()>& emitVertices);

private:
    GLuint list_ = 0;
};
