#pragma once

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "gfx/gl.h"
#include "gfx/texture.h"
#include "platform/display.h"
#include "scene/quad_mesh.h"
#include "scene/scene_node.h"
#include "scene/triangle_mesh.h"

// Small pieces the scene GL tests build their worlds from.
using Matrix = std::array<GLfloat, 16>;
using Vec4 = std::array<GLfloat, 4>;

inline void resetSceneGlState() {
    glViewport(0, 0, 640, 480);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

inline Matrix currentModelview() {
    Matrix m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

inline std::array<float, 3> transformPoint(const Matrix& m, float x, float y, float z) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

inline void expectPoint(const std::array<float, 3>& actual, float x, float y, float z) {
    EXPECT_NEAR(actual[0], x, 1e-5f);
    EXPECT_NEAR(actual[1], y, 1e-5f);
    EXPECT_NEAR(actual[2], z, 1e-5f);
}

// A local parameter of the program bound to the vertex-program target.
inline Vec4 vertexProgramLocal(GLuint index) {
    static auto getLocal = reinterpret_cast<PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC>(
        platform::getProcAddress("glGetProgramLocalParameterfvARB"));
    Vec4 value{};
    getLocal(GL_VERTEX_PROGRAM_ARB, index, value.data());
    return value;
}

// A 4x4 texture of one RGBA colour.
inline Texture uniformTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Texture texture(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    std::array<uint8_t, 64> texels{};
    for (size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = r;
        texels[i + 1] = g;
        texels[i + 2] = b;
        texels[i + 3] = a;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

// One quad facing +z from (x0, y0) to (x1, y1) at z = 0, texture coordinates 0 to 1.
inline void makeFlatQuad(QuadMesh& mesh, float x0, float y0, float x1, float y1) {
    mesh.quadCount = 1;
    mesh.quads = std::make_unique<MeshQuad[]>(1);
    const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int c = 0; c < 4; ++c) {
        mesh.quads[0].positions[c] = corners[c];
        mesh.quads[0].normals[c] = {0, 0, 1};
        mesh.quads[0].texCoords[c] = {c == 1 || c == 2 ? 1.0f : 0.0f, c >= 2 ? 1.0f : 0.0f, 0};
    }
}

inline void makeFlatTriangle(TriangleMesh& mesh, float x0, float y0, float x1, float y1) {
    mesh.triangleCount = 1;
    mesh.triangles = std::make_unique<MeshTriangle[]>(1);
    mesh.triangles[0].positions[0] = {x0, y0, 0};
    mesh.triangles[0].positions[1] = {x1, y0, 0};
    mesh.triangles[0].positions[2] = {x1, y1, 0};
}

// A child that remembers the modelview it was drawn under.
class RecordingNode : public SceneNode {
public:
    void render() override {
        seen = currentModelview();
        ++renders;
    }

    Matrix seen{};
    int renders = 0;
};
