#include <gtest/gtest.h>

#include "scene/env_map_programs.h"
#include "scene/mesh_node.h"
#include "scene/scene.h"
#include "scene_gl_fixtures.h"
#include "support/gl_readback.h"

namespace {

const char* const minimalVertexProgram = "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";

TEST(EnvMapPrograms, BothTextsCompileOnTheDriver) {
    GpuProgram vertex;
    vertex.load(GL_VERTEX_PROGRAM_ARB, envMapVertexProgramText);
    EXPECT_EQ(programErrorPosition(), -1);
    GpuProgram fragment;
    fragment.load(GL_FRAGMENT_PROGRAM_ARB, envMapFragmentProgramText);
    EXPECT_EQ(programErrorPosition(), -1);
}

TEST(Scene, OnlyTheFirstSceneLoadsThePrograms) {
    const Scene first;
    ASSERT_TRUE(envMapVertexProgram.loaded);
    ASSERT_TRUE(envMapFragmentProgram.loaded);
    const uint32_t vertexName = envMapVertexProgram.glName;
    const uint32_t fragmentName = envMapFragmentProgram.glName;

    GpuProgram before;
    before.load(GL_VERTEX_PROGRAM_ARB, minimalVertexProgram);
    const Scene second;
    GpuProgram after;
    after.load(GL_VERTEX_PROGRAM_ARB, minimalVertexProgram);
    EXPECT_EQ(after.glName, before.glName + 1);
    EXPECT_EQ(envMapVertexProgram.glName, vertexName);
    EXPECT_EQ(envMapFragmentProgram.glName, fragmentName);
}

TEST(Scene, AnEmptySceneStillLightsAndLeavesLightingAndTexturingOff) {
    resetSceneGlState();
    glEnable(GL_TEXTURE_2D);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    Scene scene;
    scene.render();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    Vec4 diffuse{};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse.data());
    EXPECT_EQ(diffuse, (Vec4{0.8f, 0.8f, 0.8f, 1.0f}));
    Vec4 colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, (Vec4{1, 1, 1, 1}));
}

// The centre pixel of a full-screen quad facing +z drawn by a scene as its only node.
Rgba drawFlatNode(Texture* base, Texture* environment, int programIndex) {
    resetSceneGlState();
    Scene scene;
    QuadMesh mesh;
    makeFlatQuad(mesh, -1, -1, 1, 1);
    MeshNode node;
    node.quadMesh = &mesh;
    node.baseTexture = base;
    node.envTexture = environment;
    node.programIndex = programIndex;
    scene.nodes[0] = &node;
    scene.render();
    glDisable(GL_DEPTH_TEST);
    return readPixel(320, 240);
}

// Unit 1 carries the environment e, unit 0 the base b; the fragment program gives e * (1 + b):
// 0.4 * (1 + 0.502) = 0.601, 0.784 * (1 + 0) and 0 * 2; alpha 1 * 2 saturates.
TEST(Scene, EnvironmentShadingCombinesBothTextures) {
    Texture base = uniformTexture(128, 0, 255, 255);
    Texture environment = uniformTexture(102, 200, 0, 255);
    const Rgba pixel = drawFlatNode(&base, &environment, 0);
    EXPECT_NEAR(pixel[0], 153, 1);
    EXPECT_NEAR(pixel[1], 200, 1);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_FALSE(envMapProgramsBound);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
}

// Light 0 at (10, 10, 10) over the quad: global ambient 0.2 + light ambient 0.2 + diffuse
// 0.8 * cos(54.7 degrees) = 0.862 at the centre, modulated by the base texture.
TEST(Scene, WithoutEnvironmentTheNodeIsLitAndTexturedByItsBase) {
    Texture base = uniformTexture(128, 255, 0, 255);
    const Rgba pixel = drawFlatNode(&base, nullptr, -1);
    EXPECT_NEAR(pixel[0], 110, 2);
    EXPECT_NEAR(pixel[1], 220, 2);
    EXPECT_EQ(pixel[2], 0);
}

}  // namespace
