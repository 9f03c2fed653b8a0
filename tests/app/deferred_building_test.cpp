#include "app/deferred_building.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes its slot when it prepares its drawing.
class PreparingEffect : public Effect {
public:
    PreparingEffect(int slot, std::vector<int>& prepared) : slot_(slot), prepared_(prepared) {}
    void prepareDrawing() override { prepared_.push_back(slot_); }

private:
    int slot_;
    std::vector<int>& prepared_;
};

// A table of effects in every slot of the construction order, all but the grain's (9) left to
// the deferred building, on a clock the test sets.
struct DeferredTable {
    explicit DeferredTable(DeferredBuilding::Generation generation = {})
        : deferred(table, [this] { return now; }) {
        EffectTable::Makers makers;
        for (int slot : EffectTable::constructionOrder) {
            makers[slot] = [this, slot] {
                built.push_back(slot);
                now += buildSeconds;
                return std::make_unique<PreparingEffect>(slot, prepared);
            };
        }
        deferred.build(makers, EffectTable::Slots{}.set().reset(9), std::move(generation));
    }

    // One live frame that takes `seconds` to draw, then the building after its swap.
    void liveFrame(double seconds) {
        deferred.frameBegins();
        now += seconds;
        deferred.frameDrawn();
        now += 0.001;  // the swap
        deferred.afterLiveFrame();
    }

    EffectTable table;
    double now = 10.0;
    double buildSeconds = 0.004;
    std::vector<int> built;
    std::vector<int> prepared;
    DeferredBuilding deferred;
};

// The first frame drawn in less than half a period prepares the drawing of the effect built at
// the start; each one after it builds one effect.
TEST(DeferredBuilding, PreparesThenBuildsOneEffectAfterEachLiveFrameDrawnInLessThanHalfAPeriod) {
    DeferredTable show;
    EXPECT_EQ(show.built, (std::vector<int>{9}));
    struct Frame {
        double drawSeconds;
        size_t preparedAfter;
        size_t builtAfter;
    };
    const Frame frames[] = {{0.015, 0, 1}, {0.002, 1, 1}, {0.0084, 1, 1}, {0.0083, 1, 2},
                            {0.5, 1, 2},   {0.001, 1, 3}, {0.001, 1, 4}};
    for (const Frame& frame : frames) {
        show.liveFrame(frame.drawSeconds);
        EXPECT_EQ(show.prepared.size(), frame.preparedAfter)
            << "after a frame of " << frame.drawSeconds;
        EXPECT_EQ(show.built.size(), frame.builtAfter) << "after a frame of " << frame.drawSeconds;
    }
    EXPECT_EQ(show.prepared, (std::vector<int>{9}));
    EXPECT_EQ(show.built, (std::vector<int>{9, 5, 2, 4}));
    const DeferredBuilding::Summary& summary = show.deferred.summary();
    EXPECT_EQ(summary.effects, 3);
    EXPECT_EQ(summary.builtWhenNeeded, 0);
    EXPECT_NEAR(summary.seconds, 0.012, 1e-9);
    EXPECT_NEAR(summary.longestSeconds, 0.004, 1e-9);
    EXPECT_NEAR(summary.doneSeconds, show.now, 1e-9);
}

// Offline, the first frame prepares and every frame builds one, however long it took; an
// effect the script asks for first is built within the frame and counted as needed.
TEST(DeferredBuilding, OfflineEveryFrameBuildsOneAndAFirstUseBuildsAtOnce) {
    DeferredTable show;
    show.deferred.afterOfflineFrame();
    show.deferred.afterOfflineFrame();
    EXPECT_EQ(show.prepared, (std::vector<int>{9}));
    EXPECT_EQ(show.built, (std::vector<int>{9, 5, 2}));
    show.buildSeconds = 0.010;
    ASSERT_NE(show.table.get(6), nullptr);
    EXPECT_EQ(show.built, (std::vector<int>{9, 5, 2, 4, 6}));
    while (show.deferred.pendingCount() > 0) {
        show.deferred.afterOfflineFrame();
    }
    EXPECT_EQ(show.built, (std::vector<int>{9, 5, 2, 4, 6, 7, 8, 1, 10}));
    const DeferredBuilding::Summary& summary = show.deferred.summary();
    EXPECT_EQ(summary.effects, 8);
    EXPECT_EQ(summary.builtWhenNeeded, 2);
    EXPECT_NEAR(summary.longestSeconds, 0.010, 1e-9);
}

// The workers' generation starts after the first frame, once, after the preparing of the
// drawing; live nothing is built until it is done; offline the building goes on regardless (a
// maker waits for its parts).
TEST(DeferredBuilding, StartsTheGenerationAfterTheFirstFrameAndBuildsLiveOnlyOnceItIsDone) {
    int starts = 0;
    bool done = false;
    std::vector<int>* prepared = nullptr;
    size_t preparedAtStart = 0;
    DeferredTable show({[&] {
                            ++starts;
                            preparedAtStart = prepared->size();
                        },
                        [&done] { return done; }});
    prepared = &show.prepared;
    EXPECT_EQ(starts, 0);
    show.liveFrame(0.001);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(preparedAtStart, 1u);
    show.liveFrame(0.001);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(show.built, (std::vector<int>{9}));
    done = true;
    show.liveFrame(0.001);
    EXPECT_EQ(show.built, (std::vector<int>{9, 5}));
    done = false;
    show.deferred.afterOfflineFrame();
    EXPECT_EQ(show.built, (std::vector<int>{9, 5, 2}));
    EXPECT_EQ(starts, 1);
}

}  // namespace
