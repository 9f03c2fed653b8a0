#include "app/show_generation.h"

#include <chrono>

#include "platform/text_rasteriser.h"
#include "texgen/text_texture.h"

std::shared_ptr<ShowGeneration> ShowGeneration::start() {
    auto generation = std::make_shared<ShowGeneration>();
    // In the construction order the fog world's branches reseed the random sequence and the
    // grain's texels are its next draws: nothing built between them draws from it. Both are
    // drawn here from a copy of the process's sequence, the branches at once (they take eight
    // draws each), the texels on a worker.
    RandomSequence sequence = processRandom();
    FogWorldEffect::Branches branches = FogWorldEffect::makeBranches(sequence);
    generation->fogWorld_ =
        std::async(std::launch::async, [branches = std::move(branches)]() mutable {
            return FogWorldEffect::generateParts(std::move(branches));
        });
    generation->grain_ = std::async(std::launch::async, [sequence]() mutable {
        GrainEffect::Parts parts = GrainEffect::generateParts(sequence);
        return GrainDraws{std::move(parts), sequence};
    });
    generation->harmonicObject_ =
        std::async(std::launch::async, HarmonicObjectEffect::generateParts);
    generation->warpPlane_ = std::async(std::launch::async, WarpPlaneEffect::generateParts);
    generation->font_ = std::async(std::launch::async, [] {
        FontLookup lookup{false, {}};
        lookup.found = platform::findFont(titleFaceName, lookup.error);
        return lookup;
    });
    return generation;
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
    return take(fogWorld_);
}

HarmonicObjectEffect::Parts ShowGeneration::harmonicObjectParts() {
    return take(harmonicObject_);
}

WarpPlaneEffect::Parts ShowGeneration::warpPlaneParts() {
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
