#include "scene/mesh_draw_list.h"

#include "scene/env_map_programs.h"

namespace {
void uploadMatricesIfBound() {
    if (envMapProgramsBound) {
        uploadEnvMapMatrices();
    }
}
}  // namespace

void MeshDrawList::draw(const std::function<void()>& emitVertices) {
    uploadMatricesIfBound();
    if (list_ == 0) {
        list_ = glGenLists(1);
        glNewList(list_, GL_COMPILE);
        emitVertices();
        glEndList();
    }
    glCallList(list_);
}

void MeshDrawList::drawImmediate(const std::function<void()>& emitVertices) {
    uploadMatricesIfBound();
    emitVertices();
}
