// Runs the quillarven-xm binary on fixture files and checks its output files and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "music/named_case.h"
#include "support/case_name.h"
#include "tools/xm_tool_fixture.h"

namespace {

TEST_F(XmTool, RenderWritesOnePassAsA44100HzStereoWav) {
    const fs::path wav = folder_ / "out.wav";
    const ToolRun result = run("render " + quoted(song_) + " " + quoted(wav));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<uint8_t> bytes = readFile(wav);
    ASSERT_EQ(bytes.size(), 44u + 8 * 882 * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), 36u + 8 * 882 * 4);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(le32(bytes, 28), 44100u * 4);
    EXPECT_EQ(le32(bytes, 40), 8u * 882 * 4);
    // The note sounds from the first tick: not all of the audio is silence.
    EXPECT_NE(std::count(bytes.begin() + 44, bytes.end(), 0), static_cast<long>(bytes.size() - 44));
}

TEST_F(XmTool, RenderForGivenSeconds) {
    const fs::path wav = folder_ / "half.wav";
    for (const char* seconds : {" --seconds 0.5", " --seconds=0.5"}) {
        const ToolRun result = run("render " + quoted(song_) + " " + quoted(wav) + seconds);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(readFile(wav).size(), 44u + 22050 * 4) << seconds;
    }
}

TEST_F(XmTool, InfoPrintsTheSongsStructure) {
    const ToolRun result = run("info " + quoted(song_));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output,
              "title \"Exactly twenty bytes\"\n"
              "tracker \"Test Tracker 1.0\"\n"
              "channels 2\n"
              "patterns 1\n"
              "instruments 1\n"
              "samples 2\n"
              "song length 1\n"
              "restart 0\n"
              "speed 2\n"
              "bpm 125\n"
              "profile tracker\n"
              "duration 0:00.160\n"
              "instrument 1 \"Bass? line\"\n"
              "  sample 0 \"sine\": 8 frames, forward loop from 0 length 8, 8-bit\n"
              "  sample 1 \"\": 4 frames, no loop, 16-bit\n");
}

// Each kind of record the original tracker could not have saved gets one line, counting the
// records and naming the first; the song of the fixture above has none.
TEST_F(XmTool, InfoNamesWhatTheTrackerCouldNotHaveSaved) {
    xm::Instrument many{.fadeout = 0x1000};
    for (int s = 0; s < 34; ++s) {
        many.samples.push_back({.values = {s}});
    }
    many.samples[3].packing = 0xAD;
    many.samples[3].rawData = std::vector<uint8_t>(16 + 1, 0);
    many.samples[3].lengthField = 2;
    many.samples[5].stereo = true;
    xm::Instrument plain{.fadeout = 0xFFF};
    plain.samples = {{.values = {1}, .stereo = true}};
    xm::Instrument fast{.fadeout = 0xFFFF};
    fast.samples = {{.values = {1}}};
    const fs::path file = folder_ / "departures.xm";
    write(file, xm::XmBuilder()
                    .channels(3)
                    .speed(32)
                    .bpm(31)
                    .orders({0, 1, 2, 3})
                    .pattern(256)
                    .pattern(257)
                    .pattern(1025)
                    .pattern(0)
                    .instrument(plain)
                    .instrument(many)
                    .instrument(fast)
                    .build());
    const ToolRun result = run("info " + quoted(file));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::string departures;
    const std::regex line("not from the tracker: .*\n");
    for (std::sregex_iterator it(result.output.begin(), result.output.end(), line), end;
         it != end; ++it) {
        departures += it->str();
    }
    EXPECT_EQ(departures,
              "not from the tracker: an odd number of channels (3)\n"
              "not from the tracker: speed 32 (above 31)\n"
              "not from the tracker: bpm 31 (outside 32 to 255)\n"
              "not from the tracker: 2 patterns of more than 256 rows (the first: pattern 1, "
              "257 rows)\n"
              "not from the tracker: 1 pattern of 0 rows (the first: pattern 3, 0 rows, 64 "
              "played)\n"
              "not from the tracker: 1 instrument of more than 16 samples (the first: "
              "instrument 2, 34 samples, 32 played)\n"
              "not from the tracker: 2 instruments with a fadeout above 0xFFF (the first: "
              "instrument 2, 0x1000)\n"
              "not from the tracker: 1 sample stored as 4-bit ADPCM (the first: instrument 2 "
              "sample 3)\n"
              "not from the tracker: 2 samples marked stereo (type bit 5), played as mono (the "
              "first: instrument 1 sample 0)\n");
}

// Each pattern of the order list counts once, however often it is played; a pattern the
// order list does not name does not count, nor do empty effects and volume bytes that mean
// nothing. What the profile ignores is marked: the show plays only 0, A, F and K of the
// effect column and no vibrato from the volume column; the tracker ignores the codes the
// format leaves unused, such as Z.
struct CommandCase {
    const char* profile;
    const char* commands;
};

class XmToolCommands : public XmTool, public testing::WithParamInterface<CommandCase> {};

TEST_P(XmToolCommands, InfoCountsTheCommandsOfTheOrderListsPatterns) {
    const std::vector<uint8_t> song =
        xm::XmBuilder()
            .channels(2)
            .orders({0, 0})
            .pattern(5, {{.note = 49, .volume = 0x40, .effect = 0xE, .parameter = 0x92},
                         {.effect = 0xF, .parameter = 0x06},
                         {.volume = 0x65, .effect = 0xA, .parameter = 0x0F},
                         {.effect = 0x0, .parameter = 0x37},
                         {.effect = 0x21, .parameter = 0x12},
                         {.volume = 0xC8},
                         {.volume = 0x55},
                         {.effect = 0xA, .parameter = 0x01},
                         {.volume = 0xB5},
                         {.effect = 35, .parameter = 0x01}})
            .pattern(1, {{.effect = 0xB, .parameter = 0x01}})
            .build();
    write(folder_ / "commands.xm", song);
    const ToolRun result = run("info " + quoted(folder_ / "commands.xm") + " --profile " +
                               GetParam().profile);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.substr(result.output.find("effect column")), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, XmToolCommands,
    testing::Values(
        CommandCase{"tracker",
                    "effect column (cells in the patterns of the order list; what the tracker "
                    "profile ignores is marked):\n"
                    "  0   arpeggio                               1\n"
                    "  A   volume slide                           2\n"
                    "  E9  retrigger note                         1\n"
                    "  F   set speed or tempo                     1\n"
                    "  X1  extra fine portamento up               1\n"
                    "  Z   unused                                 1  ignored\n"
                    "volume column (cells in the patterns of the order list; what the tracker "
                    "profile ignores is marked):\n"
                    "      set volume                             1\n"
                    "      volume slide down                      1\n"
                    "      vibrato                                1\n"
                    "      set panning                            1\n"},
        CommandCase{"show",
                    "effect column (cells in the patterns of the order list; what the show "
                    "profile ignores is marked):\n"
                    "  0   arpeggio                               1\n"
                    "  A   volume slide                           2\n"
                    "  E9  retrigger note                         1  ignored\n"
                    "  F   set speed or tempo                     1\n"
                    "  X1  extra fine portamento up               1  ignored\n"
                    "  Z   unused                                 1  ignored\n"
                    "volume column (cells in the patterns of the order list; what the show "
                    "profile ignores is marked):\n"
                    "      set volume                             1\n"
                    "      volume slide down                      1\n"
                    "      vibrato                                1  ignored\n"
                    "      set panning                            1\n"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.profile; });

TEST_F(XmTool, RenderSaysTheTitleAndDuration) {
    const ToolRun result = run("render " + quoted(song_) + " " + quoted(folder_ / "out.wav"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("title \"Exactly twenty bytes\", duration 0:00.160\n"),
              std::string::npos)
        << result.output;
}

struct UsageCase {
    const char* name;
    const char* arguments;
    const char* says;  // the first line, after "quillarven-xm: "
};

class XmToolUsage : public XmTool, public testing::WithParamInterface<UsageCase> {};

TEST_P(XmToolUsage, BadArgumentsExitWithTwo) {
    std::string arguments = GetParam().arguments;
    const size_t at = arguments.find("SONG");
    if (at != std::string::npos) {
        arguments.replace(at, 4, quoted(song_));
    }
    const ToolRun result = run(arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    // One line saying what is wrong and the hint, as quillarven's: not the usage lines.
    EXPECT_EQ(result.output,
              std::string("quillarven-xm: ") + GetParam().says + "\nTry 'quillarven-xm --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmToolUsage,
    testing::Values(
        UsageCase{"NoCommand", "", "no command given"},
        UsageCase{"UnknownCommand", "mix SONG", "unknown command mix"},
        UsageCase{"RenderWithoutOutput", "render SONG",
                  "render takes two files, IN.xm and OUT.wav; 1 given"},
        UsageCase{"InfoWithExtraArgument", "info SONG SONG", "info takes one file, IN.xm; 2 given"},
        UsageCase{"NegativeSeconds", "render SONG out.wav --seconds -1",
                  "render: expected --seconds with a non-negative number of seconds"},
        UsageCase{"SecondsNotANumber", "render SONG out.wav --seconds abc",
                  "render: expected --seconds with a non-negative number of seconds"},
        UsageCase{"UnknownOption", "render SONG out.wav --minutes 1",
                  "render: unknown option --minutes"},
        UsageCase{"SecondsWithoutValue", "render SONG out.wav --seconds",
                  "render: --seconds needs a value"},
        UsageCase{"ValueForAFlag", "info SONG --help=yes", "info: --help takes no value"},
        UsageCase{"PlayWithoutFile", "play", "play takes one file, IN.xm; 0 given"}),
    CaseName());

struct HelpCase {
    const char* name;
    const char* arguments;
    const char* outputStart;  // a regular expression for the output's beginning
};

class XmToolHelp : public XmTool, public testing::WithParamInterface<HelpCase> {};

TEST_P(XmToolHelp, PrintsAndExitsWithZero) {
    const ToolRun result = run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::regex_search(result.output, std::regex(GetParam().outputStart),
                                  std::regex_constants::match_continuous))
        << result.output;
}

constexpr const char* versionLine = "quillarven-xm [0-9]+\\.[0-9]+\\.[0-9]+\n$";

INSTANTIATE_TEST_SUITE_P(
    Cases, XmToolHelp,
    testing::Values(
        HelpCase{"Tool", "--help", "usage: quillarven-xm render .*\n +quillarven-xm info .*"},
        HelpCase{"ToolVersion", "--version", versionLine},
        HelpCase{"Render", "render --help", "usage: quillarven-xm render IN.xm OUT.wav"},
        HelpCase{"RenderAfterFiles", "render in.xm out.wav --help",
                 "usage: quillarven-xm render IN.xm OUT.wav"},
        HelpCase{"RenderVersion", "render --version", versionLine},
        HelpCase{"Info", "info --help", "usage: quillarven-xm info IN.xm"},
        HelpCase{"InfoVersion", "info --version", versionLine},
        HelpCase{"Play", "play --help", "usage: quillarven-xm play IN.xm"},
        HelpCase{"PlayVersion", "play --version", versionLine}),
    CaseName());

TEST_F(XmTool, AMissingFileExitsWithOne) {
    const fs::path missing = folder_ / "missing.xm";
    const ToolRun result = run("info " + quoted(missing));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "quillarven-xm: " + missing.string() + ": No such file or directory\n");
}

TEST_F(XmTool, AMalformedFileExitsWithOneAndLeavesNoOutput) {
    std::vector<uint8_t> bytes = xm::XmBuilder().channels(40).build();
    const fs::path bad = folder_ / "bad.xm";
    write(bad, bytes);
    const fs::path wav = folder_ / "bad.wav";
    const ToolRun result = run("render " + quoted(bad) + " " + quoted(wav));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "quillarven-xm: " + bad.string() +
                                 ": 40 channels (1 to 32 can be played) (at byte 68)\n");
    EXPECT_FALSE(fs::exists(wav));
}

TEST_F(XmTool, AnUnwritableOutputExitsWithOne) {
    const ToolRun result =
        run("render " + quoted(song_) + " " + quoted(folder_ / "no" / "out.wav"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "quillarven-xm: " + (folder_ / "no" / "out.wav").string() +
                                 ": the folder " + (folder_ / "no").string() +
                                 " does not exist\n");
    EXPECT_FALSE(fs::exists(folder_ / "no"));
}

}  // namespace
