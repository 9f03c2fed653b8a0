#include <gtest/gtest.h>

#include "app/show_setup.h"
#include "effects/glow_names.h"

namespace {

TEST(GlowInTheShow, BuiltFirstItHoldsTheFirstProgramAndFramebufferNames) {
    EffectTable table;
    table.build(showEffects());
    const auto* glow = dynamic_cast<const GlowEffect*>(table.get(5));
    ASSERT_NE(glow, nullptr);
    expectGlowHoldsTheFirstNames(*glow);
}

}  // namespace
