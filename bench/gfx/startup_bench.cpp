// The show's set-up on the headless display, from the moment the display is ready to its first
// frame finished by the driver, as a ratio measured in the same run: each iteration sets up the
// show once with every effect built before the first frame (all the generation's workers
// started at the beginning) and once as the show does it, with only the effects of the first
// frame built and the rest left to be built between frames (their workers started after the
// first frame). The workers are given the time a window takes to come up, as in the program.
// Reported: the mean of each, deferred / all at once (below 1 is a gain), and the time the
// deferred building takes once the later workers are done.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "app/show_generation.h"
#include "app/show_setup.h"
#include "data/script.h"
#include "gfx/gl.h"

namespace {

using Clock = std::chrono::steady_clock;

// About what the window and driver take to come up on a machine without a GPU.
constexpr auto windowTime = std::chrono::milliseconds(150);

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct SetUp {
    double toFirstFrame;
    double builtLater;
};

SetUp setUpShow(bool deferred) {
    const std::shared_ptr<ShowGeneration> generation = ShowGeneration::start();
    if (!deferred) {
        generation->startLater();
    }
    std::this_thread::sleep_for(windowTime);
    const auto start = Clock::now();
    ShowState show;
    show.deferred.build(showEffects(generation),
                        deferred ? EffectTable::Slots{}.set().reset(9) : EffectTable::Slots{});
    show.timeline.build(showScript);
    show.timeline.advance(0);
    show.table.renderAll(0);
    glFinish();
    const double toFirstFrame = secondsSince(start);
    generation->startLater();
    while (!generation->laterDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto later = Clock::now();
    while (show.table.buildNextPending()) {
    }
    glFinish();
    return {toFirstFrame, secondsSince(later)};
}

// The first of each kind pays for the driver's compiling of the first frame's shaders alone.
void startupDeferredAgainstAtOnce(benchmark::State& state) {
    setUpShow(false);
    setUpShow(true);
    double atOnce = 0;
    double deferred = 0;
    double builtLater = 0;
    for (auto _ : state) {
        atOnce += setUpShow(false).toFirstFrame;
        const SetUp setUp = setUpShow(true);
        deferred += setUp.toFirstFrame;
        builtLater += setUp.builtLater;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["at_once_ms"] = 1000.0 * atOnce / runs;
    state.counters["deferred_ms"] = 1000.0 * deferred / runs;
    state.counters["ratio"] = atOnce > 0 ? deferred / atOnce : 0.0;
    state.counters["built_later_ms"] = 1000.0 * builtLater / runs;
}

BENCHMARK(startupDeferredAgainstAtOnce)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
