#include <gtest/gtest.h>

#include "music/named_case.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "music/mix_path.h"
#include "music/mixer.h"
#include "music/module_player.h"
#include "music/replay_fixture.h"
#include "support/case_name.h"

namespace {

// A sample laid out as the loader leaves it: padding frames behind the data and the loop guard.
struct TestSample {
    TestSample(std::vector<int16_t> values, uint8_t loopKind, uint32_t loopStart,
               uint32_t loopLength)
        : data(values.size() + Sample::paddingFrames, 0) {
        std::copy(values.begin(), values.end(), data.begin());
        const uint32_t loopEnd = loopStart + loopLength;
        if (loopKind == Sample::forwardLoop) {
            data[loopEnd] = data[loopStart];
        } else if (loopKind == Sample::pingPongLoop) {
            data[loopEnd] = data[loopEnd - 1];
        }
        sample.data = data.data();
        sample.length = static_cast<uint32_t>(values.size());
        sample.loopStart = loopStart;
        sample.loopLength = loopLength;
        sample.loopKind = loopKind;
    }

    std::vector<int16_t> data;
    Sample sample{};
};

class Mixer : public testing::Test {
protected:
    void SetUp() override { module_->profile = &showProfile(); }

    // Voice 0 playing at a settled volume (no ramp) with a step of 1 + fraction / 2^32.
    Voice& play(TestSample& test, int left, int right, uint32_t fraction = 0) {
        Voice& voice = module_->voices[0];
        voice.sample = &test.sample;
        voice.direction = Voice::forward;
        voice.stepWhole = fraction ? 0 : 1;
        voice.stepFraction = fraction;
        voice.leftVolume = voice.lastLeftVolume = left;
        voice.rightVolume = voice.lastRightVolume = right;
        voice.currentLeftVolume = left * 256;
        voice.currentRightVolume = right * 256;
        return voice;
    }

    static constexpr int rampFrames = 128;
    // Voices and the profile: the mixer reads nothing else of the module.
    std::unique_ptr<Module> module_ = std::make_unique<Module>();

    std::vector<float> mix(int frames) {
        std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
        mixVoices(*module_, out.data(), frames, rampFrames);
        return out;
    }
};

TEST_F(Mixer, ATargetChangeRampsOver128Frames) {
    TestSample constant({1000, 1000, 1000, 1000}, Sample::forwardLoop, 0, 4);
    Voice& voice = play(constant, 0, 255);
    voice.leftVolume = 255;
    voice.rightVolume = 0;
    const std::vector<float> out = mix(200);
    // The gains move by 1/128 after each frame, from the old level to the new one.
    for (int k = 0; k < 200; ++k) {
        const float rising = k < 128 ? 1000.0f * k / 128 : 1000.0f;
        EXPECT_FLOAT_EQ(out[2 * k], rising) << k;
        EXPECT_FLOAT_EQ(out[2 * k + 1], 1000.0f - rising) << k;
    }
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(voice.currentLeftVolume, 255 * 256);
    EXPECT_EQ(voice.currentRightVolume, 0);
}

TEST_F(Mixer, ARampCarriesOverIntoTheNextCall) {
    TestSample constant({1000, 1000, 1000, 1000}, Sample::forwardLoop, 0, 4);
    Voice& voice = play(constant, 0, 0);
    voice.leftVolume = 255;
    mix(100);
    EXPECT_EQ(voice.rampFramesLeft, 28);
    const std::vector<float> out = mix(40);
    EXPECT_FLOAT_EQ(out[0], 1000.0f * 100 / 128);
    EXPECT_FLOAT_EQ(out[2 * 27], 1000.0f * 127 / 128);
    EXPECT_FLOAT_EQ(out[2 * 28], 1000.0f);
}

struct LoopCase {
    const char* name;
    const PlaybackProfile* profile;
    uint8_t loopKind;
    std::vector<float> expected;
};

class MixerLoopTest : public Mixer, public testing::WithParamInterface<LoopCase> {};

TEST_P(MixerLoopTest, PlaysTheLoopFrameByFrame) {
    const LoopCase& c = GetParam();
    module_->profile = c.profile;
    TestSample ramp({0, 1000, 2000, 3000, 4000, 5000}, c.loopKind, 2, 3);
    play(ramp, 255, 0);
    const std::vector<float> out = mix(static_cast<int>(c.expected.size()));
    for (size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_NEAR(out[2 * k], c.expected[k], 0.01) << k;
        EXPECT_EQ(out[2 * k + 1], 0.0f);
    }
}

// Loop from frame 2 to 5 at step 1. The show's ping-pong reflects a hair (2^-32) inside the loop
// end, so going back the interpolation reads each frame's upper neighbour: 4000 from the guard,
// then about 4000 and 3000, before turning at frame 2. The tracker plays the last frame (4000)
// and the loop's first (2000) twice at each turn, as its recording in envretrig.xm does.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixerLoopTest,
    testing::Values(LoopCase{"Forward",
                             &showProfile(),
                             Sample::forwardLoop,
                             {0, 1000, 2000, 3000, 4000, 2000, 3000, 4000, 2000, 3000, 4000}},
                    LoopCase{"PingPong",
                             &showProfile(),
                             Sample::pingPongLoop,
                             {0, 1000, 2000, 3000, 4000, 4000, 4000, 3000, 2000, 3000, 4000, 4000,
                              4000, 3000, 2000}},
                    LoopCase{"TrackerPingPongPlaysEachEndFrameTwice",
                             &trackerProfile(),
                             Sample::pingPongLoop,
                             {0, 1000, 2000, 3000, 4000, 4000, 3000, 2000, 2000, 3000, 4000, 4000,
                              3000, 2000, 2000, 3000}}),
    CaseName());

// The voice stops on the frame after the last, however loud that was: no tracker recording
// shows a one-shot end fading.
TEST_F(Mixer, ASampleWithoutLoopEndsItsVoice) {
    for (const PlaybackProfile* profile : {&showProfile(), &trackerProfile()}) {
        SCOPED_TRACE(profile->name);
        module_->profile = profile;
        TestSample once({1000, 2000, 3000, 4000}, Sample::noLoop, 0, 4);
        Voice& voice = play(once, 255, 255);
        const std::vector<float> out = mix(10);
        const float expected[] = {1000, 2000, 3000, 4000, 0, 0, 0, 0, 0, 0};
        for (int k = 0; k < 10; ++k) {
            EXPECT_FLOAT_EQ(out[2 * k], expected[k]) << k;
            EXPECT_FLOAT_EQ(out[2 * k + 1], expected[k]) << k;
        }
        EXPECT_EQ(voice.sample, nullptr);
        EXPECT_EQ(voice.positionWhole, 0u);
        EXPECT_EQ(mix(4), std::vector<float>(8, 0.0f));
    }
}

// A voice that does not move holds its frame, and one that stands on its sample's end, as in an
// empty sample, ends at once without reading a frame.
TEST_F(Mixer, AVoiceThatDoesNotMoveHoldsItsFrameOrEndsWhereItStands) {
    TestSample once({1000, 2000}, Sample::noLoop, 0, 2);
    Voice& holding = play(once, 255, 255);
    holding.stepWhole = 0;
    EXPECT_EQ(mix(3), std::vector<float>(6, 1000.0f));
    EXPECT_EQ(holding.sample, &once.sample);

    TestSample empty({}, Sample::noLoop, 0, 0);
    empty.sample.data = nullptr;
    Voice& standing = play(empty, 255, 255);
    standing.stepWhole = 0;
    EXPECT_EQ(mix(3), std::vector<float>(6, 0.0f));
    EXPECT_EQ(standing.sample, nullptr);
}

TEST_F(Mixer, InterpolatesLinearlyBetweenFrames) {
    TestSample ramp({0, 1000, 2000, 3000, 4000}, Sample::noLoop, 0, 5);
    play(ramp, 255, 0, 0x80000000u);
    const std::vector<float> out = mix(6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(out[2 * k], 500.0f * k) << k;
    }
}

// Every frame of pieces at a fractional step, against the rule written out here:
// s = d[p] + t * (d[p + 1] - d[p]) with t from the fraction's top 31 bits, added as s * gain
// in double to each side's float. On every path the processor has; the lengths take every way
// each path groups frames (8, 4, 2 and 1 at a time).
class MixerPathTest : public Mixer, public testing::WithParamInterface<MixPath> {
protected:
    void SetUp() override {
        Mixer::SetUp();
        previous_ = mixPath();
        if (!useMixPath(GetParam())) {
            GTEST_SKIP() << "this processor cannot run the path";
        }
    }
    void TearDown() override {
        useMixPath(previous_);
        Mixer::TearDown();
    }

private:
    MixPath previous_ = MixPath::plain;
};

TEST_P(MixerPathTest, EveryFrameFollowsTheInterpolationRule) {
    std::vector<int16_t> values;
    for (int k = 0; k < 64; ++k) {
        values.push_back(static_cast<int16_t>((k * 7919) % 60001 - 30000));
    }
    TestSample noise(values, Sample::forwardLoop, 0, 64);
    const uint32_t fraction = 0xBCB4F0A3u;  // a step of about 0.737
    for (const int frames : {1, 2, 3, 5, 8, 15, 47, 80}) {
        Voice& voice = play(noise, 77, 201, fraction);
        voice.positionWhole = 0;
        voice.positionFraction = 0;
        std::vector<float> out(2 * static_cast<size_t>(frames));
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<float>(i) * 0.25f;
        }
        const std::vector<float> before = out;
        mixVoices(*module_, out.data(), frames, rampFrames);
        uint64_t position = 0;
        for (int k = 0; k < frames; ++k) {
            const auto p = static_cast<size_t>(position >> 32);
            const double t =
                static_cast<double>(static_cast<uint32_t>(position) >> 1) / 2147483648.0;
            const double s = values[p] + t * (values[p + 1] - values[p]);
            EXPECT_EQ(out[2 * k], static_cast<float>(before[2 * k] + s * (77 / 255.0)))
                << frames << " frames, frame " << k;
            EXPECT_EQ(out[2 * k + 1], static_cast<float>(before[2 * k + 1] + s * (201 / 255.0)))
                << frames << " frames, frame " << k;
            position += fraction;
        }
        EXPECT_EQ(uint64_t{voice.positionWhole} << 32 | voice.positionFraction, position)
            << frames << " frames";
    }
}

// The tracker's ping-pong loop plays each end frame twice: it sounds as a forward loop over the
// loop and its mirror image, on every path. Steps below one frame, of one, and above one that
// cross both ends within a frame.
TEST_P(MixerPathTest, ARepeatingPingPongLoopPlaysAsTheForwardLoopOfItsMirroredFrames) {
    module_->profile = &trackerProfile();
    TestSample pingPong({0, 1000, 2000, 3000, 4000, 5000}, Sample::pingPongLoop, 2, 3);
    TestSample unrolled({0, 1000, 2000, 3000, 4000, 4000, 3000, 2000}, Sample::forwardLoop, 2, 6);
    const std::pair<uint32_t, uint32_t> steps[] = {
        {0, 0x80000000u}, {0, 0xBCB4F0A3u}, {1, 0}, {2, 0x9999999Au}, {7, 0x12345678u}};
    for (const auto& [whole, fraction] : steps) {
        std::vector<float> results[2];
        for (TestSample* test : {&pingPong, &unrolled}) {
            Voice& voice = play(*test, 255, 0);
            voice.positionWhole = voice.positionFraction = 0;
            voice.stepWhole = whole;
            voice.stepFraction = fraction;
            // In pieces, so that reflections fall inside and at the ends of mixing calls.
            std::vector<float>& out = results[test == &unrolled];
            for (int frames : {1, 7, 30, 3, 59}) {
                const std::vector<float> piece = mix(frames);
                out.insert(out.end(), piece.begin(), piece.end());
            }
        }
        for (size_t k = 0; k < results[0].size(); k += 2) {
            EXPECT_NEAR(results[0][k], results[1][k], 0.01)
                << whole << " " << fraction << " " << k / 2;
        }
    }
}

std::string pathName(const testing::TestParamInfo<MixPath>& info) {
    switch (info.param) {
        case MixPath::plain:
            return "plain";
        case MixPath::avx2:
            return "avx2";
        case MixPath::avx512:
            return "avx512";
    }
    return "unknown";
}

INSTANTIATE_TEST_SUITE_P(Paths, MixerPathTest,
                         testing::Values(MixPath::plain, MixPath::avx2, MixPath::avx512), pathName);

TEST_F(Mixer, GainsAreTheTargetsOver255) {
    TestSample constant({1000, 1000}, Sample::forwardLoop, 0, 2);
    play(constant, 51, 102);
    const std::vector<float> out = mix(3);
    EXPECT_FLOAT_EQ(out[4], 200.0f);
    EXPECT_FLOAT_EQ(out[5], 400.0f);
}

struct ConvertCase {
    const char* name;
    float in;
    int16_t out;
    int16_t negatedOut;  // of -in
};

class ConvertBlockTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertBlockTest, RoundsTiesToEvenAndClips) {
    const float source[2] = {GetParam().in, -GetParam().in};
    int16_t destination[2] = {};
    convertBlock(destination, source, 1);
    EXPECT_EQ(destination[0], GetParam().out);
    EXPECT_EQ(destination[1], GetParam().negatedOut);
}

INSTANTIATE_TEST_SUITE_P(Values, ConvertBlockTest,
                         testing::Values(ConvertCase{"AHalfRoundsToZero", 0.5f, 0, 0},
                                         ConvertCase{"OneAndAHalfRoundsToTwo", 1.5f, 2, -2},
                                         ConvertCase{"TwoAndAHalfRoundsToTwo", 2.5f, 2, -2},
                                         ConvertCase{"AboveAHalfRoundsUp", 2.6f, 3, -3},
                                         ConvertCase{"BelowAHalfRoundsDown", 1234.4f, 1234, -1234},
                                         ConvertCase{"TheTieBelowTheTopRoundsToEven", 32766.5f,
                                                     32766, -32766},
                                         ConvertCase{"TheTop", 32767.0f, 32767, -32767},
                                         ConvertCase{"PastTheTopClips", 32767.5f, 32767, -32768},
                                         ConvertCase{"FarPastTheTopClips", 1e9f, 32767, -32768}),
                         CaseName());

TEST(ConvertBlock, ClipsTheNegativeEndAt32768) {
    const float source[4] = {-32768.0f, -32768.5f, -40000.0f, -1e9f};
    int16_t destination[4] = {};
    convertBlock(destination, source, 2);
    for (int16_t value : destination) {
        EXPECT_EQ(value, -32768);
    }
}

int tickCalls = 0;

void tickOf874Frames(Module* module) {
    ++tickCalls;
    module->samplesPerTick = 874;
}

TEST(RenderBlock, ATickStartingTenFramesBeforeTheBlockEndContinuesInTheNext) {
    const LoadedSong song = loadBytes(xm::XmBuilder().pattern(4).build());
    ASSERT_NE(song, nullptr);
    ModulePlayer& player = modulePlayer();
    player.start(song.get());
    player.allocateBuffers();
    ASSERT_EQ(player.blockFrames, 884);
    song->tickHandler = tickOf874Frames;
    tickCalls = 0;
    renderBlock();
    // Ticks at frames 0 and 874: the second has 864 frames left for the next block.
    EXPECT_EQ(tickCalls, 2);
    EXPECT_EQ(song->samplesLeftInTick, 864);
    EXPECT_EQ(player.writeBlock, 1);
    renderBlock();
    // The third tick starts at 874 + 874 = 1748, 864 frames into the second block.
    EXPECT_EQ(tickCalls, 3);
    EXPECT_EQ(song->samplesLeftInTick, 874 - 20);
    player.releaseBuffers();
    player.module = nullptr;
}

class NoteChange : public ReplayFixture {};

TEST_F(NoteChange, TheNewNoteRampsUpWhileTheOldOneRampsDown) {
    xm::XmBuilder builder;
    builder.speed(1)
        .pattern(4, {{.note = noteC4, .instrument = 1}, {.note = noteC4 + 12, .instrument = 1}})
        .instrument(loopingInstrument());
    start(builder);
    modulePlayer().start(&song());
    std::vector<float> out(2 * 200);
    ticks(1);
    mixVoices(song(), out.data(), 200, modulePlayer().rampFrames);
    const int oldLeft = voice(0).currentLeftVolume;
    ASSERT_EQ(oldLeft, voice(0).leftVolume * 256);
    ticks(1);
    Voice& fresh = voice(32);
    EXPECT_EQ(fresh.currentLeftVolume, 0);
    mixVoices(song(), out.data(), 64, modulePlayer().rampFrames);
    // Halfway through both ramps.
    EXPECT_NEAR(fresh.currentLeftVolume, fresh.leftVolume * 128, 1);
    EXPECT_NEAR(voice(0).currentLeftVolume, oldLeft / 2, 1);
    mixVoices(song(), out.data(), 64, modulePlayer().rampFrames);
    EXPECT_EQ(fresh.currentLeftVolume, fresh.leftVolume * 256);
    EXPECT_EQ(voice(0).currentLeftVolume, 0);
}

// How long a profile's volume moves take at 44100 Hz: a note rising from silence, and a
// key-off without volume envelope falling to it. The tracker's recordings take 220 frames for
// both; the show's engine 128.
struct RampCase {
    const char* name;
    const PlaybackProfile* profile;
    int frames;
};

class VolumeRamp : public ReplayFixture, public testing::WithParamInterface<RampCase> {
protected:
    // Plays the song's first row, then mixes frames and returns voice 0's left volume, 8.8.
    void play(std::vector<xm::Cell> rows) {
        xm::XmBuilder builder;
        builder.speed(1).pattern(4, std::move(rows)).instrument(loopingInstrument());
        start(builder);
        song().profile = GetParam().profile;
        modulePlayer().start(&song());
        out_.assign(2 * static_cast<size_t>(GetParam().frames), 0.0f);
        ticks(1);
    }
    int leftAfter(int frames) {
        mixVoices(song(), out_.data(), frames, modulePlayer().rampFrames);
        return voice(0).currentLeftVolume;
    }
    std::vector<float> out_;
};

TEST_P(VolumeRamp, ANoteRisesFromSilence) {
    play({{.note = noteC4, .instrument = 1}});
    const int target = voice(0).leftVolume * 256;
    ASSERT_GT(target, 0);
    EXPECT_EQ(voice(0).currentLeftVolume, 0);
    const int half = GetParam().frames / 2;
    EXPECT_NEAR(leftAfter(half), target * half / GetParam().frames, 2);
    EXPECT_LT(leftAfter(GetParam().frames - half - 1), target);
    EXPECT_EQ(leftAfter(1), target);
}

TEST_P(VolumeRamp, AKeyOffWithoutEnvelopeFallsToSilence) {
    play({{.note = noteC4, .instrument = 1}, {.note = keyOff}});
    const int level = leftAfter(GetParam().frames);
    ASSERT_GT(level, 0);
    ticks(1);
    const int half = GetParam().frames / 2;
    EXPECT_NEAR(leftAfter(half), level - level * half / GetParam().frames, 2);
    EXPECT_GT(leftAfter(GetParam().frames - half - 1), 0);
    EXPECT_EQ(leftAfter(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, VolumeRamp,
                         testing::Values(RampCase{"Tracker", &trackerProfile(), 220},
                                         RampCase{"Show", &showProfile(), 128}),
                         CaseName());

}  // namespace
