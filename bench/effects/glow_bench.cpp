// Frame time of the glow on the headless display: the source render, the threshold pass, the
// eight blur passes and the composite, finished by the driver before the clock stops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "effects/glow_effect.h"
#include "gfx/screen.h"

namespace {

// A bright disc fading to a dark rim, turning with the time: light for the glow to spread.
class DiscSource : public Effect {
public:
    void render(uint32_t timeMs) override {
        constexpr int segments = 64;
        constexpr float twoPi = 6.2831853f;
        const float turn = static_cast<float>(timeMs) * 0.001f;
        setUnitOrtho();
        glBegin(GL_TRIANGLE_FAN);
        glColor4f(1, 0.9f, 0.6f, 1);
        glVertex2f(0.5f, 0.5f);
        for (int i = 0; i <= segments; ++i) {
            const float angle = twoPi * static_cast<float>(i) / segments + turn;
            glColor4f(0.1f + 0.3f * (i % 2), 0.2f, 0.5f, 1);
            glVertex2f(0.5f + 0.3f * std::cos(angle), 0.5f + 0.3f * std::sin(angle));
        }
        glEnd();
        glColor4f(1, 1, 1, 1);
    }
};

void runFrames(benchmark::State& state, GlowEffect& glow) {
    uint32_t timeMs = 67000;
    for (auto _ : state) {
        glViewport(0, 0, screenWidth, screenHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glow.render(timeMs);
        glFinish();
        timeMs += 16;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void glowFrame(benchmark::State& state) {
    DiscSource source;
    GlowEffect glow;
    glow.source = &source;
    runFrames(state, glow);
}

// The passes and the composite alone, on what the scene target last held.
void glowPassesOnly(benchmark::State& state) {
    GlowEffect glow;
    runFrames(state, glow);
}

BENCHMARK(glowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(glowPassesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
