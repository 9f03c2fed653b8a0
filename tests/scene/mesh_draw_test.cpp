#include <gtest/gtest.h>

#include "gfx/extensions.h"
#include "scene/camera.h"
#include "scene/env_map_programs.h"
#include "scene/scene.h"
#include "scene_gl_fixtures.h"
#include "support/gl_readback.h"

namespace {

constexpr Vec4 sentinel{7, 7, 7, 7};

class MeshDrawTest : public testing::Test {
protected:
    void SetUp() override {
        resetSceneGlState();
        const Scene loadsThePrograms;
        envMapVertexProgram.bind(GL_VERTEX_PROGRAM_ARB);
        glDisable(GL_VERTEX_PROGRAM_ARB);
        for (GLuint index = 1; index <= 6; ++index) {
            glExt.programLocalParameter4f(GL_VERTEX_PROGRAM_ARB, index, 7, 7, 7, 7);
        }
        makeFlatQuad(quads, -0.5f, -0.5f, 0.5f, 0.5f);
        makeFlatTriangle(triangles, -0.5f, -0.5f, 0.5f, 0.5f);
        glMatrixMode(GL_PROJECTION);
        glScalef(2, 3, 4);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(1, 2, 3);
        glRotatef(90, 0, 0, 1);
    }

    void TearDown() override { envMapProgramsBound = false; }

    void drawAll() {
        quads.draw();
        quads.drawImmediate();
        triangles.draw();
        triangles.drawImmediate();
    }

    QuadMesh quads;
    TriangleMesh triangles;
};

TEST_F(MeshDrawTest, WithTheProgramsUnboundNoParameterIsSent) {
    envMapProgramsBound = false;
    drawAll();
    for (GLuint index = 1; index <= 6; ++index) {
        EXPECT_EQ(vertexProgramLocal(index), sentinel) << "parameter " << index;
    }
}

// MV = translate(1, 2, 3) * rotate 90 about z maps x to y; P = scale(2, 3, 4).
TEST_F(MeshDrawTest, WithTheProgramsBoundEveryDrawSendsTheMatrixRows) {
    envMapProgramsBound = true;
    const Vec4 expected[6] = {{0, -2, 0, 2}, {3, 0, 0, 6},  {0, 0, 4, 12},
                              {0, 0, 0, 1},  {0, -1, 0, 0}, {1, 0, 0, 0}};
    const auto check = [&](const char* which) {
        for (GLuint index = 1; index <= 6; ++index) {
            const Vec4 value = vertexProgramLocal(index);
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(value[k], expected[index - 1][k], 1e-6f)
                    << which << " parameter " << index << " element " << k;
            }
            glExt.programLocalParameter4f(GL_VERTEX_PROGRAM_ARB, index, 7, 7, 7, 7);
        }
    };
    quads.draw();
    check("quad draw");
    quads.drawImmediate();
    check("quad immediate draw");
    triangles.draw();
    check("triangle draw");
    triangles.drawImmediate();
    check("triangle immediate draw");
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

// The display list replays exactly what immediate mode sends: same normals, coordinates and
// positions, so the same lit, textured picture.
TEST(MeshDrawPicture, ReplayedListMatchesImmediateMode) {
    QuadMesh harmonic;
    harmonic.buildHarmonic(24);
    TriangleMesh sphere;
    sphere.buildSphere(3);
    Texture base = uniformTexture(200, 150, 100, 255);
    const auto render = [&](bool buffered) {
        resetSceneGlState();
        setDefaultProjection();
        glTranslatef(0, 0, -7);
        glRotatef(30, 1, 1, 0);
        Scene scene;
        scene.render();
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, base.glName);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (buffered) {
            harmonic.draw();
            sphere.draw();
        } else {
            harmonic.drawImmediate();
            sphere.drawImmediate();
        }
        return readRgba(0, 0, 640, 480);
    };
    const std::vector<uint8_t> immediate = render(false);
    const std::vector<uint8_t> compiled = render(true);
    const std::vector<uint8_t> replayed = render(true);
    EXPECT_EQ(compiled, immediate);
    EXPECT_EQ(replayed, immediate);
    size_t lit = 0;
    for (size_t i = 0; i < immediate.size(); i += 4) {
        lit += immediate[i] > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 20000u);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
