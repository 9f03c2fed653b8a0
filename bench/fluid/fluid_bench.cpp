// Our solver steps against the textbook formulation of the same method, in one run: the 2D
// velocity and density step on 130 x 130 cells.
#include <benchmark/benchmark.h>

#include "fluid/fluid2d.h"
#include "plume2d.h"
#include "reference_fluid2d.h"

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

BENCHMARK(step2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceStep2D)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
