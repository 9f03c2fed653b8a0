#include "effects/warp_plane_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/gl_readback.h"

namespace {

const Vec3 tint{0.9f, 0.6f, 0.12f};

// Texture coordinates and colours of every vertex, in order.
std::vector<float> warpedValues(const GridMesh& grid) {
    std::vector<float> values;
    for (const GridVertex& vertex : grid.vertices) {
        values.insert(values.end(), vertex.texCoord, vertex.texCoord + 2);
        values.insert(values.end(), vertex.colour, vertex.colour + 4);
    }
    return values;
}

void expectWarped(const GridVertex& vertex, float s, float t, float shade) {
    EXPECT_NEAR(vertex.texCoord[0], s, 1e-6f);
    EXPECT_NEAR(vertex.texCoord[1], t, 1e-6f);
    EXPECT_NEAR(vertex.colour[0], shade * tint.x, 1e-5f);
    EXPECT_NEAR(vertex.colour[1], shade * tint.y, 1e-5f);
    EXPECT_NEAR(vertex.colour[2], shade * tint.z, 1e-5f);
    EXPECT_EQ(vertex.colour[3], 1.0f);
}

TimelineEvent command(uint8_t code, int32_t intParam) {
    TimelineEvent event;
    event.slot = 1;
    event.command = code;
    event.intParam = intParam;
    return event;
}

// Grid of 11: vertex (row i, column j) rests at (-1 + 0.2 j, -1 + 0.2 i), (u, v) = (x, y) / 2.
class WarpTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(grid.build(11, 2, 2, 0, 0, 1, 1)); }
    const GridVertex& at(int row, int column) const { return grid.vertices[row * 11 + column]; }

    GridMesh grid;
};

// s = 0: k = 0, R = 0.4, so (u, v) scales by e = 0.4 - d and the shade is (|e| + 0.7)^6.
TEST_F(WarpTest, RippleAtTheStartCollapsesOnTheRingOfRadiusPointFour) {
    warp_plane::rippleWarp(grid, 0.0f, tint);
    expectWarped(at(5, 5), 0.0f, 0.0f, 1.0f);
    expectWarped(at(5, 7), 0.0f, 0.0f, 0.117649f);          // on the ring: 0.7^6
    expectWarped(at(5, 8), -0.2f * 0.3f, 0.0f, 0.531441f);  // e = -0.2: 0.9^6
    expectWarped(at(1, 5), 0.0f, -0.4f * -0.4f, 1.0f);      // e = -0.4, shade 1.1^6 capped
}

// s = 0: k = 0, c1 = (-0.2, 0.2), c2 = (0.3 cos 0.4 + 0.2, 0.2), m = 1.3. At (0.2, -0.2) the
// first ring's centre gives d1 = 0, d2 = 0.676318, B = 1.3 + 1.3 - 0.5 sin(2.028955).
TEST_F(WarpTest, InterferenceDividesByTheSumOfBothRings) {
    warp_plane::interferenceWarp(grid, 0.0f, tint);
    const float b = 2.1515658f;
    expectWarped(at(4, 6), 0.1f / b, -0.1f / b, 1.0f);
}

TEST_F(WarpTest, BothWarpsLeaveTheBorder) {
    warp_plane::interferenceWarp(grid, 123.0f, tint);
    warp_plane::rippleWarp(grid, 45.0f, tint);
    for (int k = 0; k < 11; ++k) {
        for (const GridVertex* vertex : {&at(0, k), &at(10, k), &at(k, 0), &at(k, 10)}) {
            EXPECT_EQ(vertex->texCoord[0], vertex->restTexCoord[0]);
            EXPECT_EQ(vertex->texCoord[1], vertex->restTexCoord[1]);
            EXPECT_EQ(vertex->colour[0], 0.0f);
            EXPECT_EQ(vertex->colour[3], 1.0f);
        }
    }
}

// Where the rings cancel exactly, the coordinate is huge but finite instead of infinite.
TEST(WarpPlane, AZeroDivisorKeepsItsSignAndStaysFinite) {
    const float smallest = std::numeric_limits<float>::min();
    EXPECT_EQ(warp_plane::finiteDivisor(0.0f), smallest);
    EXPECT_EQ(warp_plane::finiteDivisor(-0.0f), -smallest);
    EXPECT_EQ(warp_plane::finiteDivisor(-0.25f), -0.25f);
    EXPECT_TRUE(std::isfinite(0.5f / warp_plane::finiteDivisor(-0.0f)));
}

class WarpPlaneEffectTest : public testing::Test {
protected:
    void SetUp() override {
        glViewport(0, 0, 640, 480);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    WarpPlaneEffect effect;
};

// The 54-grid vertex (26, 37) rests at (21/53, -1/53) with (u, v) = (0.198113, -0.009434), at
// d = 0.396675 from the centre: e = 0.003325.
TEST_F(WarpPlaneEffectTest, RippleAtTheStartOfTheEffect) {
    effect.start(77000);
    effect.onEvent(command(WarpPlaneEffect::selectWarpCommand, 4));
    effect.render(77000);
    const GridVertex& vertex = effect.grid->vertices[26 * 54 + 37];
    expectWarped(vertex, 0.00065865f, -0.00003136f, 0.1210417f);
}

TEST_F(WarpPlaneEffectTest, AnUnknownWarpFreezesTheGrid) {
    effect.start(0);
    effect.render(400);
    const std::vector<float> frozen = warpedValues(*effect.grid);
    effect.onEvent(command(WarpPlaneEffect::selectWarpCommand, 7));
    effect.render(900);
    EXPECT_EQ(warpedValues(*effect.grid), frozen);
}

TEST_F(WarpPlaneEffectTest, OtherCommandsLeaveTheWarp) {
    effect.onEvent(command(136, 4));
    EXPECT_EQ(effect.mode, WarpPlaneEffect::interferenceMode);
    effect.onEvent(command(WarpPlaneEffect::selectWarpCommand, 4));
    EXPECT_EQ(effect.mode, WarpPlaneEffect::rippleMode);
}

// Only the time since the last start counts: the texture's turn and the warp phases start over.
TEST_F(WarpPlaneEffectTest, ARestartBeginsTheMotionAgain) {
    effect.start(1000);
    effect.render(3000);
    const std::vector<float> grid = warpedValues(*effect.grid);
    const std::vector<uint8_t> picture = readRgba(0, 0, 640, 480);
    effect.render(8000);
    EXPECT_NE(warpedValues(*effect.grid), grid);
    effect.start(20000);
    glClear(GL_COLOR_BUFFER_BIT);
    effect.render(22000);
    EXPECT_EQ(warpedValues(*effect.grid), grid);
    EXPECT_EQ(readRgba(0, 0, 640, 480), picture);
}

TEST_F(WarpPlaneEffectTest, DrawsAnOrangeBackdropAndLeavesItsState) {
    glEnable(GL_DEPTH_TEST);
    effect.start(21572);
    effect.render(23000);
    // Every corner of the picture is covered and tinted: red over green over blue.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
        const Rgba pixel = readPixel(x, y);
        EXPECT_GT(pixel[0], pixel[1]) << x << "," << y;
        EXPECT_GT(pixel[1], pixel[2]) << x << "," << y;
    }
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    EXPECT_EQ(textureMatrix[0], 1.0f);
    EXPECT_EQ(textureMatrix[1], 0.0f);
    EXPECT_EQ(textureMatrix[12], 0.0f);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
