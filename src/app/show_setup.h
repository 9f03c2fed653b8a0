#pragma once

#include <memory>
#include <string>

#include "app/deferred_building.h"
#include "app/frame_loop.h"
#include "platform/display.h"
#include "show/effect_table.h"
#include "show/timeline.h"

class ShowGeneration;

// The effect table and the script, built once per run.
struct ShowState {
    EffectTable table;
    Timeline timeline{table};
    DeferredBuilding deferred{table};
    // Seconds since the process began when the window and driver were ready and when the
    // effects of the first frame and the script were built, and how long of that the building
    // waited for the generation's workers.
    double windowReadySeconds = 0;
    double generationDoneSeconds = 0;
    double waitedSeconds = 0;    // of the generation, for the workers
    bool reduceFlashes = false;  // --reduce-flashes: at most three white flashes a second
};

// Start-up up to the music: the display, one black frame, the extension entry points, the
// effects that the script's first frame needs and the script. The other effects are left to
// show.deferred, to be built between the frames. On failure `error` says what failed, ready
// for one line on stderr.
bool setUpShow(const platform::DisplayRequest& display, ShowState& show, std::string& error);

// The frame loop's advance and render steps over the show; swap is the caller's, and so is the
// deferred building after it. Each frame is drawn into the 4:3 picture area of the framebuffer
// (all of it at 640x480).
FrameLoop::Frame showFrame(ShowState& show, std::function<void(uint32_t)> swap);

// The effects of every slot, in the table's layout; with a generation started before, the
// effects it covers take their parts from it instead of generating them. The fade limits its
// flashes on request.
EffectTable::Makers showEffects(const std::shared_ptr<ShowGeneration>& generation = nullptr,
                                bool reduceFlashes = false);
// What the makers of showEffects(generation) need from its workers, for the deferred building.
DeferredBuilding::Generation showEffectsGeneration(
    const std::shared_ptr<ShowGeneration>& generation);
