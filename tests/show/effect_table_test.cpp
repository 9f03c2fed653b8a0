#include "show/effect_table.h"

#include <gtest/gtest.h>

#include "support/gl_readback.h"
#include "support/recording_effect.h"

namespace {

using Log = std::vector<std::string>;

// Draws a full-window quad of one colour, so the frame shows which effects were drawn last.
class ColourEffect : public RecordingEffect {
public:
    ColourEffect(std::string name, Log& log, float red, float green)
        : RecordingEffect(std::move(name), log), red_(red), green_(green) {}
    void render(uint32_t timeMs) override {
        RecordingEffect::render(timeMs);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glColor4f(red_, green_, 0, 1);
        glRecti(-1, -1, 1, 1);
    }

private:
    float red_;
    float green_;
};

// Makers for every slot that note each construction in `built`.
EffectTable::Makers notingMakers(std::vector<int>& built) {
    EffectTable::Makers makers;
    for (int slot = 0; slot < EffectTable::slotCount; ++slot) {
        makers[slot] = [&built, slot] {
            built.push_back(slot);
            return std::make_unique<Effect>();
        };
    }
    return makers;
}

TEST(EffectTable, BuildsInConstructionOrderAndLeavesOtherSlotsEmpty) {
    std::vector<int> built;
    EffectTable table;
    table.build(notingMakers(built));
    EXPECT_EQ(built, (std::vector<int>{5, 2, 4, 6, 7, 9, 8, 1, 10}));
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.get(3), nullptr);
    EXPECT_NE(table.get(5), nullptr);
}

TEST(EffectTable, EnableStartsEveryTimeDisableCallsNothing) {
    Log log;
    EffectTable::Makers makers;
    makers[2] = [&log] { return std::make_unique<RecordingEffect>("fx", log); };
    EffectTable table;
    table.build(makers);

    table.setEnabled(2, true, 100);
    table.setEnabled(2, true, 250);
    EXPECT_TRUE(table.get(2)->enabled);
    table.setEnabled(2, false, 300);
    EXPECT_FALSE(table.get(2)->enabled);
    table.setEnabled(3, true, 400);  // empty slot: nothing happens
    EXPECT_EQ(log, (Log{"fx start 100", "fx start 250"}));
}

// The first enabled effect renders over the black clear, the others over what is drawn before.
TEST(EffectTable, RenderAllClearsToBlackAndDrawsEnabledEffectsInSlotOrder) {
    Log log;
    EffectTable::Makers makers;
    makers[7] = [&log] { return std::make_unique<ColourEffect>("seven", log, 0, 1); };
    makers[1] = [&log] { return std::make_unique<ColourEffect>("one", log, 1, 0); };
    makers[4] = [&log] { return std::make_unique<ColourEffect>("four", log, 1, 1); };
    EffectTable table;
    table.build(makers);

    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    table.renderAll(10);
    EXPECT_EQ(readPixel(320, 240), (Rgba{0, 0, 0, 0}));

    table.setEnabled(7, true, 0);
    table.setEnabled(4, true, 0);
    table.setEnabled(4, false, 0);
    table.setEnabled(1, true, 0);
    log.clear();
    table.renderAll(20);
    EXPECT_EQ(log, (Log{"one render over black 20", "seven render 20"}));
    EXPECT_EQ(readPixel(320, 240), (Rgba{0, 255, 0, 255}));

    table.setEnabled(1, false, 0);
    log.clear();
    table.renderAll(30);
    EXPECT_EQ(log, (Log{"seven render over black 30"}));
}

// Every effect built so far prepares its drawing, enabled or not; pending ones do not.
TEST(EffectTable, PreparesTheDrawingOfEveryBuiltEffect) {
    Log log;
    EffectTable::Makers makers;
    makers[2] = [&log] { return std::make_unique<RecordingEffect>("two", log); };
    makers[4] = [&log] { return std::make_unique<RecordingEffect>("four", log); };
    makers[9] = [&log] { return std::make_unique<RecordingEffect>("nine", log); };
    EffectTable table;
    table.build(makers, EffectTable::Slots{}.set(4));
    table.setEnabled(9, true, 0);
    log.clear();
    table.prepareDrawing();
    EXPECT_EQ(log, (Log{"two prepare 0", "nine prepare 0"}));
}

TEST(EffectTable, PendingEffectsAreBuiltOneByOneInConstructionOrder) {
    std::vector<int> built;
    EffectTable table;
    table.build(notingMakers(built), EffectTable::Slots{}.set().reset(9).reset(1));
    EXPECT_EQ(built, (std::vector<int>{9, 1}));
    EXPECT_EQ(table.pendingCount(), 7u);

    for (const std::vector<int>& expected : {std::vector<int>{9, 1, 5},
                                             {9, 1, 5, 2},
                                             {9, 1, 5, 2, 4},
                                             {9, 1, 5, 2, 4, 6},
                                             {9, 1, 5, 2, 4, 6, 7},
                                             {9, 1, 5, 2, 4, 6, 7, 8},
                                             {9, 1, 5, 2, 4, 6, 7, 8, 10}}) {
        EXPECT_TRUE(table.buildNextPending());
        EXPECT_EQ(built, expected);
    }
    EXPECT_FALSE(table.buildNextPending());
    EXPECT_EQ(table.pendingCount(), 0u);
    EXPECT_EQ(built.size(), 9u);
}

// Asking for a pending slot builds it at once, after the pending ones before it; slots built
// before and empty slots build nothing.
TEST(EffectTable, GettingAPendingSlotBuildsItAndThoseBeforeIt) {
    std::vector<int> built;
    EffectTable table;
    table.build(notingMakers(built), EffectTable::Slots{}.set().reset(9));
    EXPECT_NE(table.get(9), nullptr);
    EXPECT_EQ(table.get(3), nullptr);
    EXPECT_EQ(built, (std::vector<int>{9}));

    EXPECT_NE(table.get(6), nullptr);
    EXPECT_EQ(built, (std::vector<int>{9, 5, 2, 4, 6}));
    EXPECT_EQ(table.pendingCount(), 4u);

    table.setEnabled(1, true, 0);  // enabling is a use too
    EXPECT_TRUE(table.get(1)->enabled);
    EXPECT_EQ(built, (std::vector<int>{9, 5, 2, 4, 6, 7, 8, 1}));
    EXPECT_TRUE(table.buildNextPending());
    EXPECT_EQ(built.back(), 10);
}

TEST(EffectTable, APendingSlotIsNotDrawn) {
    Log log;
    EffectTable::Makers makers;
    makers[2] = [&log] { return std::make_unique<RecordingEffect>("two", log); };
    makers[4] = [&log] { return std::make_unique<RecordingEffect>("four", log); };
    EffectTable table;
    table.build(makers, EffectTable::Slots{}.set(4));
    table.setEnabled(2, true, 0);
    table.renderAll(10);
    EXPECT_EQ(log, (Log{"two start 0", "two render over black 10"}));
    EXPECT_EQ(table.pendingCount(), 1u);
}

}  // namespace
