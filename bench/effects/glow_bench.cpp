// Frame time of the glow on the headless display: the source render, the threshold pass, the
// eight blur passes and the composite, finished by the driver before the clock stops; the
// composite's single draw as a ratio against the sharp image copied under the light; and the
// light at its reduced size as a ratio against the full size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "effects/glow_effect.h"
#include "effects/harmonic_object_effect.h"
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

// The composite as one draw against the sharp image copied first, as a ratio measured in the
// same run on the same frames of the glow section (the harmonic object as the source). The
// copied frames are the glow without light, which copies the sharp image, and then the light
// added doubled in the texture stage, as the glow drew it before. Reported: the mean frame time
// of each and merged / copied (below 1 is a gain).
void addDoubledLight(GlowEffect& glow) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 2);
    RenderTarget::drawTargetToScreen(glow.glowTarget);
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// The wall time of one frame of the glow, with `after` drawn over it, finished by the driver.
template <typename After>
double timedFrame(GlowEffect& glow, uint32_t timeMs, After after) {
    const auto start = std::chrono::steady_clock::now();
    glViewport(0, 0, screenWidth, screenHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glow.render(timeMs);
    after();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Through the glow section (67000 to 79022 ms) in steps of six frames, then round again.
uint32_t nextSectionTime(uint32_t timeMs) {
    return timeMs + 96 < 79022 ? timeMs + 96 : 67000;
}

// The mean frame time of a baseline and a variant drawn in turn, and variant / baseline (below
// 1 is a gain).
void reportPair(benchmark::State& state, const char* baseline, double baselineSeconds,
                const char* variant, double variantSeconds) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters[std::string(baseline) + "_ms"] = 1000.0 * baselineSeconds / frames;
    state.counters[std::string(variant) + "_ms"] = 1000.0 * variantSeconds / frames;
    state.counters["ratio"] = baselineSeconds > 0 ? variantSeconds / baselineSeconds : 0.0;
}

HarmonicObjectEffect& harmonicSource() {
    static HarmonicObjectEffect harmonic;
    return harmonic;
}

void glowCompositeMerged(benchmark::State& state) {
    GlowEffect glow;
    glow.source = &harmonicSource();
    double copied = 0;
    double merged = 0;
    uint32_t timeMs = 67000;
    for (auto _ : state) {
        glow.glowRepeats = 0;
        copied += timedFrame(glow, timeMs, [&glow] { addDoubledLight(glow); });
        glow.glowRepeats = 1;
        merged += timedFrame(glow, timeMs, [] {});
        timeMs = nextSectionTime(timeMs);
    }
    reportPair(state, "copied", copied, "merged", merged);
}

// The light spread at the show's 256 x 256 against 512 x 512, alternating frame by frame on the
// same frames of the glow section; reduced / full below 1 is a gain.
void glowLightSize(benchmark::State& state) {
    GlowEffect reduced;
    GlowEffect full(GlowEffect::targetSize);
    reduced.source = &harmonicSource();
    full.source = &harmonicSource();
    double fullSeconds = 0;
    double reducedSeconds = 0;
    uint32_t timeMs = 67000;
    for (auto _ : state) {
        fullSeconds += timedFrame(full, timeMs, [] {});
        reducedSeconds += timedFrame(reduced, timeMs, [] {});
        timeMs = nextSectionTime(timeMs);
    }
    reportPair(state, "full", fullSeconds, "reduced", reducedSeconds);
}

BENCHMARK(glowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(glowPassesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(glowCompositeMerged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(glowLightSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
