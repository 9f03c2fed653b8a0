// The show built from parts generated on workers against the same show built in place: every
// random draw lands where the construction order puts it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/show_generation.h"
#include "app/show_setup.h"
#include "scene/branch.h"

namespace {

std::vector<uint8_t> alphasOf(const Texture& texture) {
    std::vector<uint8_t> alphas(static_cast<size_t>(texture.width) * texture.height);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alphas.data());
    return alphas;
}

// What the random sequence decided in a built show.
struct Drawn {
    uint32_t sequenceState;
    std::vector<uint8_t> largeGrain;
    std::vector<uint8_t> smallGrain;
    std::vector<float> bends;
};

Drawn drawnBy(EffectTable& table) {
    const uint32_t state = processRandom().state;
    const auto* grain = dynamic_cast<const GrainEffect*>(table.get(9));
    const auto* fogWorld = dynamic_cast<const FogWorldEffect*>(table.get(4));
    EXPECT_NE(grain, nullptr);
    EXPECT_NE(fogWorld, nullptr);
    if (grain == nullptr || fogWorld == nullptr) {
        return {};
    }
    Drawn drawn{state, alphasOf(*grain->largeGrain), alphasOf(*grain->smallGrain), {}};
    for (const auto& branch : fogWorld->branches) {
        for (const BranchElement& element : branch->elements) {
            drawn.bends.push_back(element.bend);
        }
    }
    return drawn;
}

// From an arbitrary state of the sequence, as if something had drawn from it before: the
// branches reseed it, so both builds must still agree.
constexpr uint32_t someState = 0x5eed1234u;

TEST(ShowGeneration, PartsFromTheWorkersDrawAsTheShowBuiltInPlace) {
    processRandom().state = someState;
    EffectTable inPlace;
    inPlace.build(showEffects());
    const Drawn expected = drawnBy(inPlace);

    processRandom().state = someState;
    EffectTable fromWorkers;
    fromWorkers.build(showEffects(ShowGeneration::start()));
    const Drawn drawn = drawnBy(fromWorkers);

    EXPECT_EQ(drawn.sequenceState, expected.sequenceState);
    EXPECT_EQ(drawn.bends, expected.bends);
    EXPECT_TRUE(drawn.largeGrain == expected.largeGrain);
    EXPECT_TRUE(drawn.smallGrain == expected.smallGrain);
    EXPECT_EQ(drawn.largeGrain.size(), 512u * 512u);

    // As the show builds it: the grain at once, the rest pending. The sequence is where the
    // first frame needs it before the fog world is built, and building that changes nothing.
    processRandom().state = someState;
    EffectTable deferred;
    deferred.build(showEffects(ShowGeneration::start()), EffectTable::Slots{}.set().reset(9));
    EXPECT_EQ(processRandom().state, expected.sequenceState);
    const Drawn drawnLater = drawnBy(deferred);
    EXPECT_EQ(deferred.pendingCount(), 5u);  // from the harmonic object on
    EXPECT_EQ(drawnLater.sequenceState, expected.sequenceState);
    EXPECT_EQ(drawnLater.bends, expected.bends);
    EXPECT_TRUE(drawnLater.largeGrain == expected.largeGrain);
    EXPECT_TRUE(drawnLater.smallGrain == expected.smallGrain);
}

// The parts of the effects built later are generated only from startLater on, and once done
// they stay so when taken.
TEST(ShowGeneration, TheLaterPartsStartOnRequestAndStayDoneWhenTaken) {
    const std::shared_ptr<ShowGeneration> generation = ShowGeneration::start();
    EXPECT_FALSE(generation->laterDone());
    generation->startLater();
    while (!generation->laterDone()) {
        std::this_thread::yield();
    }
    EXPECT_NE(generation->fogWorldParts().skyTexels.size(), 0u);
    EXPECT_NE(generation->harmonicObjectParts().mesh, nullptr);
    EXPECT_TRUE(generation->laterDone());
}

}  // namespace
