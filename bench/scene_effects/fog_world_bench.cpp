// On the headless display: frames of the fog world alone and of its section of the script with
// the grain and the flashes over it, and the glow section with the harmonic object as its
// source. Every frame is finished by the driver before the clock stops. own_time.sh runs them
// again on Mesa's no-op driver, which leaves the time of our own code.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/show_setup.h"
#include "data/script.h"
#include "effects/fog_world_effect.h"
#include "gfx/extensions.h"
#include "gfx/gl.h"
#include "platform/display.h"

namespace {

constexpr uint32_t frameStepMs = 16;

void countFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void clearFrame() {
    glViewport(0, 0, 640, 480);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The time runs from the effect's enabling to its disabling and over again.
uint32_t nextFrameTime(uint32_t timeMs, uint32_t firstMs, uint32_t endMs) {
    return timeMs + frameStepMs < endMs ? timeMs + frameStepMs : firstMs;
}

constexpr uint32_t fogWorldStartMs = 32358;
constexpr uint32_t fogWorldEndMs = 43144;
constexpr uint32_t glowStartMs = 67000;
constexpr uint32_t glowEndMs = 79022;

void fogWorldFrame(benchmark::State& state) {
    static FogWorldEffect world;
    uint32_t timeMs = fogWorldStartMs;
    for (auto _ : state) {
        clearFrame();
        world.render(timeMs);
        glFinish();
        timeMs = nextFrameTime(timeMs, fogWorldStartMs, fogWorldEndMs);
    }
    countFrames(state);
}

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

// The script's frames from firstMs to endMs, everything drawn as scripted. The timeline is
// advanced to the section's start once; the section's own events are not replayed.
void showSection(benchmark::State& state, uint32_t firstMs, uint32_t endMs) {
    ShowState& show = builtShow();
    show.timeline.advance(firstMs);
    uint32_t timeMs = firstMs;
    for (auto _ : state) {
        clearFrame();
        show.table.renderAll(timeMs);
        glFinish();
        timeMs = nextFrameTime(timeMs, firstMs, endMs);
    }
    countFrames(state);
}

void fogWorldSection(benchmark::State& state) {
    showSection(state, fogWorldStartMs, fogWorldEndMs);
}

void glowSection(benchmark::State& state) {
    showSection(state, glowStartMs, glowEndMs);
}

BENCHMARK(fogWorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fogWorldSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(glowSection)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!platform::createGlWindow({640, 480, 32, platform::DisplayMode::Headless})) {
        std::fprintf(stderr, "fog_world_bench: display: %s\n", platform::displayError().c_str());
        return 1;
    }
    std::string missing;
    if (!loadExtensions(&missing)) {
        std::fprintf(stderr, "fog_world_bench: OpenGL: the driver lacks %s\n", missing.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
