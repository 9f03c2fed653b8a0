#include "app/show_generation.h"

#include <chrono>

#include "platform/text_rasteriser.h"
#include "platform/thread_priority.h"
#include "texgen/text_texture.h"

namespace {

// Runs `work` on a worker thread of its own whose priority yields to the frames.
template <typename Work>
auto inBackground(Work work) {
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
        platform::lowerCallingThreadPriority();
        return work();
    });
}

}  // namespace

std::shared_ptr<ShowGeneration> ShowGeneration::start() {
    auto generation = std::make_shared<ShowGeneration>();
    // In the construction order the fog world's branches reseed the random sequence and the
    // grain's texels are its next draws: nothing built between them draws from it. Both are
    // drawn here from a copy of the process's sequence, the branches at once (they take eight
    // draws each), the texels on a worker.
    RandomSequence sequence = processRandom();
    generation->branches_ = FogWorldEffect::makeBranches(sequence);
    generation->grain_ = std::async(std::launch::async, [sequence]() mutable {
        GrainEffect::Parts parts = GrainEffect::generateParts(sequence);
        return GrainDraws{std::move(parts), sequence};
    });
    generation->font_ = std::async(std::launch::async, [] {
        FontLookup lookup{false, {}};
        lookup.found = platform::findFont(titleFaceName, lookup.error);
        return lookup;
    });
    return generation;
}

void ShowGeneration::startLater() {
    if (laterStarted_) {
        return;
    }
    laterStarted_ = true;
    fogWorld_ = inBackground([branches = std::move(branches_)]() mutable {
        return FogWorldEffect::generateParts(std::move(branches));
    });
    harmonicObject_ = inBackground(HarmonicObjectEffect::generateParts);
    warpPlane_ = inBackground(WarpPlaneEffect::generateParts);
}

template <typename Parts>
Parts ShowGeneration::take(std::future<Parts>& parts) {
    const auto waitStart = std::chrono::steady_clock::now();
    parts.wait();
    waitedSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
    return parts.get();
}

FogWorldEffect::Parts ShowGeneration::fogWorldParts() {
    startLater();
    return take(fogWorld_);
}

HarmonicObjectEffect::Parts ShowGeneration::harmonicObjectParts() {
    startLater();
    return take(harmonicObject_);
}

WarpPlaneEffect::Parts ShowGeneration::warpPlaneParts() {
    startLater();
    return take(warpPlane_);
}

bool ShowGeneration::fontFound(std::string& error) {
    const FontLookup lookup = take(font_);
    error = lookup.error;
    return lookup.found;
}

GrainEffect::Parts ShowGeneration::grainParts() {
    GrainDraws draws = take(grain_);
    processRandom() = draws.sequenceAfter;
    return std::move(draws.parts);
}
