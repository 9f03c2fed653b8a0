#include "scene/mesh_draw_list.h"

#include "scene/env_map_programs.h"

namespace {
void uploadMatricesIfBound() {
    if (envMapProgramsBound) {
        uploadEnvMapMatrices();
    }
}
}  // namespace

void MeshDrawList::compile(const std::function<void()>& emitVertices) {
    if (list_ == 0) {
        list_ = glGenLists(1);
        glNewList(list_, GL_COMPILE);
        emitVertices();
        glEndList();
    }
}

void MeshDrawList::draw(const std::function<void()>& emitVertices) {
    uploadMatricesIfBound();
    compile(emitVertices);
    glCallList(list_);
}

void MeshDrawList::drawImmediate(const std::function<void()>& emitVertices) {
    uploadMatricesIfBound();
    emitVertices();
}
