#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "effects/fog_world_effect.h"
#include "gfx/gl.h"
#include "scene/branch.h"
#include "scene/env_map_programs.h"
#include "scene/mesh_node.h"
#include "support/gl_readback.h"
#include "texgen/random_sequence.h"

namespace {

using Matrix = std::array<GLfloat, 16>;

Matrix currentMatrix(GLenum which) {
    Matrix m{};
    glGetFloatv(which, m.data());
    return m;
}

// m * (x, y, z, 1) for a column-major matrix.
std::array<float, 4> transform(const Matrix& m, float x, float y, float z) {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * x + m[row + 4] * y + m[row + 8] * z + m[row + 12];
    }
    return out;
}

// Horizontal position in the picture, -1 at the left edge and 1 at the right.
float pictureX(float x, float y, float z) {
    const std::array<float, 4> eye = transform(currentMatrix(GL_MODELVIEW_MATRIX), x, y, z);
    const Matrix p = currentMatrix(GL_PROJECTION_MATRIX);
    const std::array<float, 4> clip = transform(p, eye[0], eye[1], eye[2]);
    const float w = p[3] * eye[0] + p[7] * eye[1] + p[11] * eye[2] + p[15];
    return clip[0] / w;
}

// Everything a frame sets on the world's nodes and branches.
std::vector<float> worldState(const FogWorldEffect& world) {
    std::vector<float> state;
    for (const auto& body : world.bodies) {
        for (const SceneNode* node = body.get(); node != nullptr; node = node->children[0]) {
            state.insert(state.end(), {node->position.x, node->position.y, node->position.z,
                                       node->angleX, node->angleY, node->angleZ, node->scale.x});
        }
    }
    for (const auto& branch : world.branches) {
        state.insert(state.end(), {branch->elements[0].bend, branch->elements[0].bendSecondHalf});
    }
    return state;
}

class FogWorld : public testing::Test {
protected:
    static void SetUpTestSuite() {
        processRandom().seed(1);
        world = new FogWorldEffect;
        sequenceAfterBuild = processRandom().state;
        for (int k = 0; k < FogWorldEffect::bodyCount; ++k) {
            builtBends[k] = world->branches[k]->elements[0].bend;
        }
    }
    void SetUp() override {
        glViewport(0, 0, 640, 480);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static inline FogWorldEffect* world = nullptr;
    static inline uint32_t sequenceAfterBuild = 0;
    static inline std::array<float, FogWorldEffect::bodyCount> builtBends{};
};

TEST_F(FogWorld, LeavesTheSequenceEightDrawsPastTheLastSeedAndLoadsTheScenePrograms) {
    RandomSequence expected(234341);
    for (int i = 0; i < 8; ++i) {
        expected.next();
    }
    EXPECT_EQ(sequenceAfterBuild, expected.state);
    EXPECT_TRUE(envMapVertexProgram.loaded);
    EXPECT_TRUE(envMapFragmentProgram.loaded);
}

TEST_F(FogWorld, TentaclesHangTwentySegmentsFromEveryBody) {
    for (const auto& body : world->bodies) {
        const SceneNode* root = body->children[0];
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->angleZ, 180.0f);
        int segments = 0;
        for (const SceneNode* node = root; node != nullptr; node = node->children[0]) {
            ++segments;
        }
        EXPECT_EQ(segments, FogWorldEffect::tentacleSegments);
    }
}

TEST_F(FogWorld, TheEyeSwaysFromOneFiveTwentyAtTimeZero) {
    struct EyeCase {
        uint32_t timeMs;
        float x, y, z;
    };
    // (3 cos(0.0005 t) - 2, 5 + 3 sin(0.001 t), 20)
    for (const EyeCase c : {EyeCase{0, 1.0f, 5.0f, 20.0f}, EyeCase{38000, 0.97f, 5.89f, 20.0f}}) {
        SCOPED_TRACE(c.timeMs);
        world->render(c.timeMs);
        // The view is a rotation after a translation by -eye: the eye lands on the origin.
        const std::array<float, 4> eye =
            transform(currentMatrix(GL_MODELVIEW_MATRIX), c.x, c.y, c.z);
        EXPECT_LT(std::hypot(eye[0], eye[1], eye[2]), 0.01f);
    }
}

TEST_F(FogWorld, AtThirtyEightSecondsBodyZeroIsMidPictureAndTheLookAtPointOffToTheLeft) {
    world->render(38000);
    const Vec3 body = world->bodies[0]->position;
    EXPECT_LT(std::fabs(pictureX(body.x, body.y, body.z)), 0.1f);
    EXPECT_LT(pictureX(-7.0f, 5.0f, 0.0f), -1.0f);
}

TEST_F(FogWorld, BodiesAreEnvironmentShadedGreyInABlueDome) {
    world->render(38000);
    // Body 0's centre, in pixels: its picture x is about 0 and its picture y about -0.48.
    const Rgba body = readPixel(320, 125);
    EXPECT_EQ(body[0], body[1]);
    EXPECT_EQ(body[1], body[2]);
    EXPECT_GT(body[0], 40);
    // Grey clouds under the colour (0.34, 0.34, 0.65); the fog is as blue but lies farther off.
    const Rgba sky = readPixel(20, 460);
    EXPECT_GT(sky[2], 20);
    EXPECT_GT(sky[2], sky[0] * 3 / 2);
    EXPECT_EQ(sky[0], sky[1]);
}

TEST_F(FogWorld, LeavesLinearFogOnAndTheTextureMatrixReset) {
    world->render(36000);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);
    GLfloat start = 0, end = 0;
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    EXPECT_EQ(start, 300.0f);
    EXPECT_EQ(end, 850.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    const Matrix texture = currentMatrix(GL_TEXTURE_MATRIX);
    const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(texture, identity);
    GLint stack = 0;
    glGetIntegerv(GL_MATRIX_MODE, &stack);
    EXPECT_EQ(stack, GL_MODELVIEW);
}

struct PoseCase {
    uint32_t timeMs;
    std::array<std::array<float, 4>, 3> bodies;  // height, then the angles about x, y and z
    std::array<std::array<float, 2>, 3> curls;   // bend, bendSecondHalf
};

// From the show time's sines: s = 0.04 t, w = 0.02 s, k = 0.025 s, spin = 360 sin w, b1 to b6.
// At 0 ms: spin 0, b1 56.259, b2 224.979, b3 86.918, b4 279.756, b5 -49.972, b6 112.024.
const PoseCase poseCases[] = {
    {0,
     {{{5.0f, 27.9756f, -0.4997f, 8.6918f},
       {5.5626f, 1.1202f, 22.4979f, 0.5626f},
       {7.2498f, 2.2498f, -4.9972f, 11.2024f}}},
     {{{56.259f, 112.024f}, {224.979f, 279.756f}, {-49.972f, 56.259f}}}},
    {10000,
     {{{8.5617f, -8.3984f, 1.0147f, -14.4615f},
       {7.7383f, 1.78f, -11.4004f, 2.7383f},
       {3.86f, -1.14f, 10.1473f, 17.7996f}}},
     {{{273.827f, 177.996f}, {-114.004f, -83.984f}, {101.473f, 273.827f}}}},
};

TEST_F(FogWorld, BodiesBobAndTiltAndTentaclesCurlFromTheShowTime) {
    for (const PoseCase& c : poseCases) {
        SCOPED_TRACE(c.timeMs);
        world->render(c.timeMs);
        for (int k = 0; k < FogWorldEffect::bodyCount; ++k) {
            SCOPED_TRACE(k);
            const MeshNode& body = *world->bodies[k];
            EXPECT_NEAR(body.position.y, c.bodies[k][0], 2e-3f);
            EXPECT_NEAR(body.angleX, c.bodies[k][1], 2e-3f);
            EXPECT_NEAR(body.angleY, c.bodies[k][2], 2e-3f);
            EXPECT_NEAR(body.angleZ, c.bodies[k][3], 2e-3f);
            const BranchElement& element = world->branches[k]->elements[0];
            EXPECT_NEAR(element.bend, c.curls[k][0], 2e-3f);
            EXPECT_NEAR(element.bendSecondHalf, c.curls[k][1], 2e-3f);
        }
    }
}

TEST_F(FogWorld, AFrameDependsOnItsTimeAlone) {
    world->render(38000);
    const std::vector<float> first = worldState(*world);
    world->render(40500);
    const std::vector<float> other = worldState(*world);
    world->render(38000);
    EXPECT_EQ(worldState(*world), first);
    EXPECT_NE(other, first);
}

TEST_F(FogWorld, TentaclesOneAndTwoStartAlikeAndCurlApartFromTheFirstFrame) {
    EXPECT_EQ(builtBends[1], builtBends[2]);
    EXPECT_NE(builtBends[0], builtBends[1]);

    world->render(32358);
    const BranchElement& one = world->branches[1]->elements[0];
    const BranchElement& two = world->branches[2]->elements[0];
    EXPECT_NE(one.bend, two.bend);
    EXPECT_NE(one.bendSecondHalf, two.bendSecondHalf);
}

}  // namespace
