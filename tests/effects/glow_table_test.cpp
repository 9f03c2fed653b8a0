#include <gtest/gtest.h>

#include "app/show_setup.h"
#include "effects/glow_names.h"

namespace {

// As the show builds it: the grain before the first frame, the glow first of the rest.
TEST(GlowInTheShow, BuiltFirstItHoldsTheFirstProgramAndFramebufferNames) {
    EffectTable table;
    table.build(showEffects(), EffectTable::Slots{}.set().reset(9));
    ASSERT_TRUE(table.buildNextPending());
    const auto* glow = dynamic_cast<const GlowEffect*>(table.get(5));
    ASSERT_NE(glow, nullptr);
    expectGlowHoldsTheFirstNames(*glow);
}

}  // namespace
