// The listening checks are only as good as their measures: each must see what it claims to on
// signals whose answer is known.
#include <gtest/gtest.h>

#include <vector>

#include "data/audio_measures.h"

namespace {

constexpr int rate = 44100;

// Stereo frames of a square wave of the given amplitude, both sides alike.
std::vector<int16_t> square(int frames, int16_t amplitude) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const int16_t v = (i / 50) % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude);
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

std::vector<int16_t> joined(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AudioMeasures, SquareWaveLevelFollowsItsAmplitude) {
    EXPECT_NEAR(measures::rmsDbfs(square(rate, 16384)), -6.02, 0.01);
    EXPECT_NEAR(measures::rmsDbfs(square(rate, 328)), -40.0, 0.03);
}

TEST(AudioMeasures, ClippedFractionCountsOnlyTheRails) {
    std::vector<int16_t> samples(1000, 100);
    samples[3] = 32767;
    samples[7] = -32768;
    samples[9] = 32766;
    EXPECT_DOUBLE_EQ(measures::clippedFraction(samples), 0.002);
}

// 2 s of sound, 1.5 s at -60 dBFS, then sound again: one quiet stretch of 1.5 s.
TEST(AudioMeasures, QuietStretchIsMeasuredInWholeWindows) {
    const auto samples =
        joined(joined(square(2 * rate, 8000), square(rate * 3 / 2, 33)), square(rate, 8000));
    EXPECT_NEAR(measures::longestQuietStretch(samples, 0, -50.0), 1.5, 0.05);
    EXPECT_DOUBLE_EQ(measures::longestQuietStretch(square(2 * rate, 8000), 0, -50.0), 0.0);
}

// White noise of the given amplitude, both sides alike; the same seed gives the same noise.
std::vector<int16_t> noise(int frames, int amplitude, unsigned seed) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int v = static_cast<int>((seed >> 16) % 2001) - 1000;
        out.push_back(static_cast<int16_t>(v * amplitude / 1000));
        out.push_back(static_cast<int16_t>(v * amplitude / 1000));
    }
    return out;
}

// Noise that steps from about -50 to -10 dBFS has its onset at the step, within the half window
// by which a loud sound announces itself; steady noise has none that stands out.
TEST(AudioMeasures, StrongestOnsetFindsAStepAndNothingInSteadyNoise) {
    const int step = rate;
    const auto samples = joined(noise(step, 180, 1), noise(rate, 18000, 2));
    const measures::Onset onset = measures::strongestOnset(samples, step + 2000, 4410);
    EXPECT_NEAR(static_cast<double>(onset.frame), step, 512);
    EXPECT_GT(onset.strength, 10.0);
    EXPECT_LT(measures::strongestOnset(noise(2 * rate, 8000, 3), rate, 4410).strength, 1.5);
}

}  // namespace
