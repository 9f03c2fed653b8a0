// Our solver steps against the textbook formulation of the same method, in one run: the 2D
// step on 130 x 130 cells and the 3D step on 24^3. Then the frame rate of both vapour
// effects on the headless display, each frame finished by the driver before the clock stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "fluid/fluid2d.h"
#include "fluid/fluid_volume.h"
#include "fluid/vapour_effect_2d.h"
#include "fluid/vapour_effect_3d.h"
#include "gfx/screen.h"
#include "plume2d.h"
#include "reference_fluid2d.h"
#include "reference_volume.h"

namespace {

template <typename VelocityStep, typename DensityStep>
void runPlume2D(benchmark::State& state, VelocityStep velocityStep, DensityStep densityStep) {
    Plume2D plume(128);
    int step = 0;
    for (auto _ : state) {
        plume.writeSources(step++);
        plume.advance(velocityStep, densityStep);
        benchmark::DoNotOptimize(plume.density.data());
    }
}

void step2D(benchmark::State& state) {
    runPlume2D(state, fluid2d::velocityStep, fluid2d::densityStep);
}

void referenceStep2D(benchmark::State& state) {
    runPlume2D(state, reference2d::velocityStep, reference2d::densityStep);
}

void step3D(benchmark::State& state) {
    FluidVolume volume(22);
    volume.reset();
    uint32_t timeMs = 0;
    for (auto _ : state) {
        timeMs += 40;
        volume.setTime(timeMs);
        volume.step();
        benchmark::DoNotOptimize(volume.density.data());
    }
}

void referenceStep3D(benchmark::State& state) {
    ReferenceVolume volume(22);
    for (auto _ : state) {
        volume.step();
        benchmark::DoNotOptimize(volume.density.data());
    }
}

void runFrames(benchmark::State& state, Effect& effect, uint32_t startMs) {
    effect.start(startMs);
    uint32_t timeMs = startMs;
    for (auto _ : state) {
        glViewport(0, 0, screenWidth, screenHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        effect.render(timeMs);
        glFinish();
        timeMs += 16;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void vapour2DFrame(benchmark::State& state) {
    VapourEffect2D effect;
    runFrames(state, effect, 43144);
}

void vapour3DFrame(benchmark::State& state) {
    VapourEffect3D effect;
    runFrames(state, effect, 53930);
}

BENCHMARK(step2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceStep2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(step3D)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceStep3D)->Unit(benchmark::kMicrosecond);
BENCHMARK(vapour2DFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(vapour3DFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
