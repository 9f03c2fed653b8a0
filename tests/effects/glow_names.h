#pragma once

#include <gtest/gtest.h>

#include "effects/glow_effect.h"

// The names the glow gets when it is the first effect built in a process: programs 1 and 2,
// framebuffers 1 to 4 in the order scene, ping, glow, threshold.
inline void expectGlowHoldsTheFirstNames(const GlowEffect& glow) {
    EXPECT_EQ(glow.thresholdProgram.glName, 1u);
    EXPECT_EQ(glow.blurProgram.glName, 2u);
    EXPECT_EQ(glow.sceneTarget.fbo, 1u);
    EXPECT_EQ(glow.pingTarget.fbo, 2u);
    EXPECT_EQ(glow.glowTarget.fbo, 3u);
    EXPECT_EQ(glow.thresholdTarget.fbo, 4u);
}
