// What a listener hears of the show's first 94 s, rendered by our own mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "data/audio_measures.h"
#include "data/embedded_song.h"

namespace {

TEST(SongListening, AtMostOneInTenThousandSamplesClip) {
    EXPECT_LE(measures::clippedFraction(renderedShow()), 1e-4);
}

TEST(SongListening, WholeTrackIsBetweenMinus20AndMinus10DbfsRms) {
    const double level = measures::rmsDbfs(renderedShow());
    EXPECT_GE(level, -20.0);
    EXPECT_LE(level, -10.0);
}

TEST(SongListening, NoSecondOfSilenceAfterTheFirstTwoSeconds) {
    EXPECT_LE(measures::longestQuietStretch(renderedShow(), 2 * mixRate, -50.0), 1.0);
}

// An onset's spectral flux against the median flux around it; steady music stays below it.
constexpr double minimumStrength = 1.5;

// A musical position that the script's picture changes at: its onset must be heard there.
struct Cue {
    const char* name;
    int order;
    int row;
};

void PrintTo(const Cue& cue, std::ostream* out) {
    *out << cue.name << " (order " << cue.order << " row " << cue.row << ")";
}

class SongCue : public testing::TestWithParam<Cue> {};

// The strongest onset within 100 ms must be the cue itself, not a hit a row or two away, lie
// within 15 ms of it, and stand out from the music around it.
TEST_P(SongCue, StrongestOnsetNearbyIsWithin15MsOfTheCue) {
    const Cue& cue = GetParam();
    const int64_t expected = frameOf(cue.order, cue.row);
    const measures::Onset onset = measures::strongestOnset(renderedShow(), expected, mixRate / 10);
    EXPECT_LE(std::llabs(onset.frame - expected), mixRate * 15 / 1000)
        << "strongest onset at frame " << onset.frame << ", expected " << expected;
    EXPECT_GE(onset.strength, minimumStrength);
}

// The flashes (10786 ms on, four rows apart), the changes of scene every four orders from the
// title (21572 ms) to the glow's world (64716 ms), the two lifts (the glow at 67000 ms, the warp
// plane at 77000 ms) and the greetings, which change every 16 rows from 79022 ms.
const Cue cues[] = {
    {"Flash10786", 4, 0},          {"Flash10954", 4, 4},      {"Flash11122", 4, 8},
    {"Flash11290", 4, 12},         {"Flash13482", 5, 0},      {"Flash13650", 5, 4},
    {"Flash13818", 5, 8},          {"Flash13986", 5, 12},     {"Flash16178", 6, 0},
    {"Flash16346", 6, 4},          {"Flash16514", 6, 8},      {"Flash16682", 6, 12},
    {"Title21572", 8, 0},          {"Fog32358", 12, 0},       {"Vapour43144", 16, 0},
    {"Cube53930", 20, 0},          {"Glow64716", 24, 0},      {"GlowLift67000", 24, 56},
    {"WarpLift77000", 28, 36},     {"Greeting79022", 29, 20}, {"Greeting79696", 29, 36},
    {"Greeting80370", 29, 52},     {"Greeting81044", 30, 4},  {"Greeting81718", 30, 20},
    {"Greeting82392", 30, 36},     {"Greeting83066", 30, 52}, {"Greeting83740", 31, 4},
    {"Greeting84414", 31, 20},     {"Greeting85088", 31, 36}, {"Greeting85762", 31, 52},
    {"Greeting86436", 32, 4},      {"Greeting87110", 32, 20}, {"Greeting87784", 32, 36},
    {"GreetingsEnd88458", 32, 52},
};

INSTANTIATE_TEST_SUITE_P(ScriptCues, SongCue, testing::ValuesIn(cues),
                         [](const testing::TestParamInfo<Cue>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
