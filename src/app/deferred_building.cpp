#include "app/deferred_building.h"

#include <algorithm>

#include "app/frame_stats.h"

DeferredBuilding::DeferredBuilding(EffectTable& table, std::function<double()> seconds)
    : table_(table),
      seconds_(seconds ? std::move(seconds) : FrameStats::secondsSinceProcessStart) {}

void DeferredBuilding::build(const EffectTable::Makers& makers, EffectTable::Slots later,
                             Generation generation) {
    generation_ = std::move(generation);
    EffectTable::Makers timed = makers;
    for (int slot = 0; slot < EffectTable::slotCount; ++slot) {
        if (!later.test(slot) || !makers[slot]) {
            continue;
        }
        timed[slot] = [this, maker = makers[slot]] {
            const double start = seconds_();
            std::unique_ptr<Effect> effect = maker();
            const double end = seconds_();
            summary_.effects += 1;
            summary_.builtWhenNeeded += betweenFrames_ ? 0 : 1;
            summary_.seconds += end - start;
            summary_.longestSeconds = std::max(summary_.longestSeconds, end - start);
            summary_.doneSeconds = end;
            return effect;
        };
    }
    table_.build(timed, later);
}

void DeferredBuilding::frameBegins() {
    frameBegan_ = seconds_();
}

void DeferredBuilding::frameDrawn() {
    drawSeconds_ = seconds_() - frameBegan_;
}

void DeferredBuilding::afterLiveFrame() {
    const bool quiet = drawSeconds_ < quietFrameSeconds;
    // Before the generation's workers start: their allocations would slow the driver down.
    const bool preparing = quiet && !drawingPrepared_;
    if (preparing) {
        prepareDrawing();
    }
    startGeneration();
    if (quiet && !preparing && generationDone()) {
        buildNext();
    }
}

void DeferredBuilding::afterOfflineFrame() {
    if (!drawingPrepared_) {
        prepareDrawing();
    }
    startGeneration();
    buildNext();
}

void DeferredBuilding::prepareDrawing() {
    table_.prepareDrawing();
    drawingPrepared_ = true;
}

void DeferredBuilding::startGeneration() {
    if (!generationStarted_ && generation_.start) {
        generation_.start();
    }
    generationStarted_ = true;
}

bool DeferredBuilding::generationDone() const {
    return !generation_.done || generation_.done();
}

void DeferredBuilding::buildNext() {
    betweenFrames_ = true;
    table_.buildNextPending();
    betweenFrames_ = false;
}
