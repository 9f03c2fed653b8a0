#pragma once

#include <future>
#include <memory>
#include <string>

#include "effects/fog_world_effect.h"
#include "effects/grain_effect.h"
#include "effects/harmonic_object_effect.h"
#include "effects/warp_plane_effect.h"
#include "scene/branch.h"
#include "scene/quad_mesh.h"
#include "texgen/random_sequence.h"

// The effects' generation that needs no GL, on worker threads. What the first frame needs (the
// grain's texels, the titles' font) starts before the window exists, so that it runs while the
// display and driver come up. The parts of the effects built only after the show has started
// are generated from startLater on, at a priority below the frames', so that they slow
// neither the window's opening nor the first frame. Each maker takes its parts when the effect
// table reaches it; what they are does not depend on when they were made.
class ShowGeneration {
public:
    static std::shared_ptr<ShowGeneration> start();
    // Starts the rest; calling it again does nothing.
    void startLater();

    // Wait for the parts if they are not done yet (starting the rest if need be); each may be
    // taken once.
    FogWorldEffect::Parts fogWorldParts();
    HarmonicObjectEffect::Parts harmonicObjectParts();
    WarpPlaneEffect::Parts warpPlaneParts();
    // Also moves the process's random sequence on to where the grain's own generation would
    // have left it: the grain is the last effect in the construction order that draws from it.
    GrainEffect::Parts grainParts();
    // Whether the titles' font was found; `error` says why not.
    bool fontFound(std::string& error);

    // Whether the rest has been started and is done (or taken): taking its parts does not wait.
    bool laterDone() const {
        return laterStarted_ && doneOrTaken(fogWorld_) && doneOrTaken(harmonicObject_) &&
               doneOrTaken(warpPlane_);
    }

    // The time the takers spent waiting for the workers.
    double waitedSeconds() const { return waitedSeconds_; }

private:
    struct FontLookup {
        bool found;
        std::string error;
    };
    struct GrainDraws {
        GrainEffect::Parts parts;
        RandomSequence sequenceAfter;
    };

    template <typename Parts>
    static bool doneOrTaken(const std::future<Parts>& parts) {
        return !parts.valid() ||
               parts.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    template <typename Parts>
    Parts take(std::future<Parts>& parts);

    FogWorldEffect::Branches branches_;  // drawn at the start, handed to the fog world's worker
    bool laterStarted_ = false;
    std::future<FogWorldEffect::Parts> fogWorld_;
    std::future<HarmonicObjectEffect::Parts> harmonicObject_;
    std::future<WarpPlaneEffect::Parts> warpPlane_;
    std::future<GrainDraws> grain_;
    std::future<FontLookup> font_;
    double waitedSeconds_ = 0;
};
