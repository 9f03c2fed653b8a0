#include "support/show_section.h"

#include "app/show_setup.h"
#include "data/script.h"
#include "support/frame_benchmark.h"

namespace {

constexpr uint32_t frameStepMs = 16;

ShowState& builtShow() {
    static ShowState show;
    static bool built = false;
    if (!built) {
        show.table.build(showEffects());
        show.timeline.build(showScript);
        built = true;
    }
    return show;
}

}  // namespace

void runShowSection(benchmark::State& state, uint32_t firstMs, uint32_t endMs) {
    ShowState& show = builtShow();
    show.timeline.advance(firstMs);
    uint32_t timeMs = firstMs;
    for (auto _ : state) {
        clearFrame();
        show.table.renderAll(timeMs);
        glFinish();
        timeMs = timeMs + frameStepMs < endMs ? timeMs + frameStepMs : firstMs;
    }
    countFrames(state);
}
