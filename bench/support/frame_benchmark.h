#pragma once

#include <benchmark/benchmark.h>

#include "gfx/gl.h"

// Reports the iterations of a frame benchmark as frames per second.
inline void countFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A fresh 640x480 frame, as the effect table starts each one.
inline void clearFrame() {
    glViewport(0, 0, 640, 480);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
