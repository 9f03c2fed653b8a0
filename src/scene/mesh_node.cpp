#include "scene/mesh_node.h"

#include <cmath>

#include "gfx/extensions.h"
#include "gfx/gl.h"
#include "gfx/texture.h"
#include "scene/env_map_programs.h"
#include "scene/quad_mesh.h"
#include "scene/triangle_mesh.h"
#include "scene/view_volume.h"

void MeshNode::render() {
    if (baseTexture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, baseTexture->glName);
    }
    // Unit 1 stays active while the mesh and the children draw; meshes name unit 0 for their
    // coordinates.
    if (envTexture) {
        glExt.activeTexture(GL_TEXTURE1_ARB);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, envTexture->glName);
        glDisable(GL_LIGHTING);
    }
    const bool usesPrograms = programIndex >= 0;
    if (usesPrograms) {
        envMapVertexProgram.bind(GL_VERTEX_PROGRAM_ARB);
        envMapProgramsBound = true;
        envMapFragmentProgram.bind(GL_FRAGMENT_PROGRAM_ARB);
    }

    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glTranslatef(pivot.x, pivot.y, pivot.z);
    glRotatef(angleZ, 0.0f, 0.0f, 1.0f);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glTranslatef(-pivot.x, -pivot.y, -pivot.z);

    glPushMatrix();
    glScalef(scale.x, scale.y, scale.z);
    Mesh* const mesh = quadMesh != nullptr ? static_cast<Mesh*>(quadMesh) : triangleMesh;
    if (mesh != nullptr) {
        // A mesh wholly outside the view would be clipped away whole.
        mesh->compileDrawList();
        if (!sphereOutsideView(mesh->boundingRadius())) {
            mesh->draw();
        }
    }
    glPopMatrix();

    for (SceneNode* child : children) {
        if (child) {
            child->render();
        }
    }

    // Unconditional: a node that binds the programs switches them off at its end even when an
    // ancestor bound them too.
    if (usesPrograms) {
        glDisable(GL_VERTEX_PROGRAM_ARB);
        envMapProgramsBound = false;
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
    if (envTexture) {
        glExt.activeTexture(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        glExt.activeTexture(GL_TEXTURE0_ARB);
    }
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

// The factors are the floats nearest 1/1500, 1/1700 and 1/1900.
void MeshNode::animate(uint32_t timeMs) {
    const float t = static_cast<float>(timeMs);
    angleZ = 150.0f * std::sin(t * 0.0006666666595f + 0.4f);
    angleY = 150.0f * std::sin(t * 0.0005882352707f + 1.0f);
    angleX = 150.0f * std::sin(t * 0.0005263157655f);
}
