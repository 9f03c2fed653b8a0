#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/harmonic_object_effect.h"
#include "gfx/gl.h"
#include "scene/scene.h"
#include "scene/scene_node.h"
#include "support/gl_readback.h"

namespace {

class HarmonicObject : public testing::Test {
protected:
    static void SetUpTestSuite() { object = new HarmonicObjectEffect; }

    // What the glow's target gives it: cleared colour and depth; the effect sets the rest.
    static std::vector<uint8_t> frameAt(uint32_t timeMs) {
        glViewport(0, 0, 640, 480);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        object->render(timeMs);
        return readRgba(0, 0, 640, 480);
    }

    static inline HarmonicObjectEffect* object = nullptr;
};

TEST_F(HarmonicObject, TumblesFromTheShowTimeWhenTheGlowFirstDrawsIt) {
    object->render(67000);
    const SceneNode& node = *object->scene->nodes[0];
    // 150 sin(t / 1900), 150 sin(t / 1700 + 1), 150 sin(t / 1500 + 0.4) at t = 67000.
    EXPECT_NEAR(node.angleX, -97.28f, 0.01f);
    EXPECT_NEAR(node.angleY, 62.39f, 0.01f);
    EXPECT_NEAR(node.angleZ, 132.60f, 0.01f);
    EXPECT_EQ(object->scene->nodes[1], nullptr);
}

TEST_F(HarmonicObject, AFrameDependsOnItsTimeAlone) {
    const std::vector<uint8_t> first = frameAt(70000);
    const std::vector<uint8_t> other = frameAt(73000);
    EXPECT_EQ(frameAt(70000), first);
    EXPECT_NE(other, first);
}

// The surface reaches out to a radius of 3 four units before the camera, beyond the view's
// half-height of about 1.7 there.
TEST_F(HarmonicObject, FillsAlmostAllOfTheView) {
    const std::vector<uint8_t> frame = frameAt(67000);
    size_t drawn = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        drawn += frame[i + 3] != 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, frame.size() / 4 * 9 / 10);
}

}  // namespace
