// Runs the quillarven-xm binary on fixture files and checks its output files and exit codes.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include "music/named_case.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "music/xm_builder.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode;
    std::string output;  // stdout and stderr together
};

ToolRun run(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + std::string(QV_XM_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun result{-1, ""};
    if (!pipe) {
        return result;
    }
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool readable(int terminal, int timeoutMs) {
    pollfd output{terminal, POLLIN, 0};
    return poll(&output, 1, timeoutMs) > 0 && (output.revents & POLLIN);
}

// Reads what the program writes to its terminal into screen until text appears; false when
// the program ends or nothing comes for ten seconds before that.
bool readUntil(int terminal, std::string& screen, const std::string& text) {
    while (screen.find(text) == std::string::npos) {
        char buffer[256];
        const ssize_t count = readable(terminal, 10000) ? read(terminal, buffer, sizeof buffer) : -1;
        if (count <= 0) {
            return false;
        }
        screen.append(buffer, static_cast<size_t>(count));
    }
    return true;
}

// The child's exit code once it has closed its terminal, reading the terminal meanwhile; a
// child whose terminal stays quiet for ten seconds is killed and counts as -1.
int waitForExit(pid_t child, int terminal, std::string& screen) {
    for (;;) {
        pollfd output{terminal, POLLIN, 0};
        if (poll(&output, 1, 10000) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        char buffer[256];
        const ssize_t count = read(terminal, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        screen.append(buffer, static_cast<size_t>(count));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

class XmTool : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/', which would make a folder inside a folder
        // that TearDown does not remove.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() /
                  ("quillarven-xm-test-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(folder_);
        xm::Instrument instrument{.name = "Bass\x07 line"};
        instrument.samples.push_back({.name = "sine  ",
                                      .values = {0, 60, 120, 60, 0, -60, -120, -60},
                                      .loopBits = 1,
                                      .loopStart = 0,
                                      .loopLength = 8});
        instrument.samples.push_back({.values = {1, 2, 3, 4}, .sixteenBit = true});
        // Two channels, 4 rows at speed 2 and 125 BPM: 8 ticks of 882 frames in one pass.
        const std::vector<uint8_t> song =
            xm::XmBuilder()
                .title("Exactly twenty bytes")
                .trackerName("Test Tracker 1.0")
                .channels(2)
                .speed(2)
                .bpm(125)
                .pattern(4, {{.note = 49, .instrument = 1}, {}, {}, {.note = 56, .instrument = 1}})
                .instrument(instrument)
                .build();
        write(song_ = folder_ / "song.xm", song);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }
    // Starts play on a pseudo-terminal with one note held for 64 rows of 31 ticks at 32 BPM:
    // over two and a half minutes, far longer than a test waits. Returns the child's id.
    pid_t playLongSongOnATerminal(int& terminal) {
        xm::Instrument instrument;
        instrument.samples.push_back(
            {.values = {0, 90, 0, -90}, .loopBits = 1, .loopStart = 0, .loopLength = 4});
        write(folder_ / "long.xm", xm::XmBuilder()
                                       .speed(31)
                                       .bpm(32)
                                       .pattern(64, {{.note = 49, .instrument = 1}})
                                       .instrument(instrument)
                                       .build());
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", (folder_ / "audio.raw").c_str(), 1);
            execl(QV_XM_TOOL, QV_XM_TOOL, "play", (folder_ / "long.xm").c_str(), nullptr);
            _exit(127);
        }
        return child;
    }
    // The environment for a run whose audio goes to a file instead of a sound card.
    std::string audioToFile() const {
        return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + quoted(folder_ / "audio.raw") + " ";
    }

    fs::path folder_;
    fs::path song_;
};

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
    EXPECT_NE(result.output.find("usage: quillarven-xm"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmToolUsage,
    testing::Values(UsageCase{"NoCommand", ""}, UsageCase{"UnknownCommand", "mix SONG"},
                    UsageCase{"RenderWithoutOutput", "render SONG"},
                    UsageCase{"InfoWithExtraArgument", "info SONG SONG"},
                    UsageCase{"NegativeSeconds", "render SONG out.wav --seconds -1"},
                    UsageCase{"SecondsNotANumber", "render SONG out.wav --seconds abc"},
                    UsageCase{"UnknownOption", "render SONG out.wav --minutes 1"},
                    UsageCase{"SecondsWithoutValue", "render SONG out.wav --seconds"},
                    UsageCase{"ValueForAFlag", "info SONG --help=yes"},
                    UsageCase{"PlayWithoutFile", "play"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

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
    [](const testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

// render and info load none of the libraries that only play's audio device needs (SDL, and with
// it the display's and the sound servers' libraries); play loads SDL when it opens the device.
// The dynamic loader's trace names every object it loads, at start and later by dlopen.
TEST_F(XmTool, OnlyPlayLoadsTheAudioDevicesLibraries) {
    const std::string traceLoads = "LD_DEBUG=files ";
    const fs::path wav = folder_ / "out.wav";
    for (const std::string& arguments :
         {"render " + quoted(song_) + " " + quoted(wav), "info " + quoted(song_)}) {
        const ToolRun result = run(arguments, traceLoads);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        ASSERT_NE(result.output.find("file=libc.so"), std::string::npos) << result.output;
        for (const char* library : {"libSDL2", "libX11", "libwayland", "libpulse", "libasound",
                                    "libEGL", "libGL", "libfreetype", "libfontconfig"}) {
            EXPECT_EQ(result.output.find(library), std::string::npos)
                << arguments << " loads " << library;
        }
    }
    const ToolRun played = run("play " + quoted(song_) + " < /dev/null", traceLoads + audioToFile());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("file=libSDL2"), std::string::npos) << played.output;
}

TEST_F(XmTool, PlayWithoutATerminalSaysTheTitleButShowsNoStatusLine) {
    const ToolRun result = run("play " + quoted(song_) + " < /dev/null", audioToFile());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("title \"Exactly twenty bytes\", duration 0:00.160\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("row"), std::string::npos) << result.output;
}

// play on a pseudo-terminal: the status line shows while the song plays with the terminal in
// single-key mode, the key typed (or the signal sent) ends it with the exit code given and the
// terminal is restored.
struct KeyCase {
    const char* name;
    const char* key;
    int signal;
    int exitCode;
};

class XmToolPlayKeys : public XmTool, public testing::WithParamInterface<KeyCase> {};

TEST_P(XmToolPlayKeys, EndPlayingAndRestoreTheTerminal) {
    int terminal = -1;
    const pid_t child = playLongSongOnATerminal(terminal);
    ASSERT_GE(child, 0);
    std::string screen;
    const bool statusShown = readUntil(terminal, screen, "row");
    termios playing{};
    tcgetattr(terminal, &playing);
    ASSERT_NE(::write(terminal, GetParam().key, std::strlen(GetParam().key)), -1);
    if (GetParam().signal) {
        kill(child, GetParam().signal);
    }
    const int exitCode = waitForExit(child, terminal, screen);
    termios after{};
    tcgetattr(terminal, &after);
    close(terminal);
    ASSERT_TRUE(statusShown) << screen;
    EXPECT_NE(screen.find("order   0  pattern   0  row "), std::string::npos) << screen;
    EXPECT_EQ(playing.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(exitCode, GetParam().exitCode) << screen;
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
    // The song was cut short: far less of it reached the audio device than one pass.
    EXPECT_LT(fs::file_size(folder_ / "audio.raw"), 44100u * 4 * 60);
}

INSTANTIATE_TEST_SUITE_P(Keys, XmToolPlayKeys,
                         testing::Values(KeyCase{"Q", "q", 0, 0}, KeyCase{"Escape", "\x1b", 0, 0},
                                         KeyCase{"CtrlC", "\x03", 0, 130},
                                         KeyCase{"Terminate", "", SIGTERM, 143},
                                         KeyCase{"HangUp", "", SIGHUP, 129}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// A shell puts its own terminal settings back while a job is stopped; play continued in the
// foreground takes single keys again.
TEST_F(XmTool, PlayContinuedAfterAStopTakesSingleKeysAgain) {
    int terminal = -1;
    const pid_t child = playLongSongOnATerminal(terminal);
    ASSERT_GE(child, 0);
    std::string screen;
    ASSERT_TRUE(readUntil(terminal, screen, "row")) << screen;
    kill(child, SIGSTOP);
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    // What it wrote before it stopped.
    for (char buffer[256]; readable(terminal, 0) && read(terminal, buffer, sizeof buffer) > 0;) {
    }
    termios shellSettings{};
    tcgetattr(terminal, &shellSettings);
    shellSettings.c_lflag |= ICANON | ECHO;
    tcsetattr(terminal, TCSANOW, &shellSettings);
    kill(child, SIGCONT);
    // A status line written after continuing: the process has run since.
    std::string afterContinuing;
    const bool statusShown = readUntil(terminal, afterContinuing, "row");
    termios continued{};
    tcgetattr(terminal, &continued);
    // The newline ends the run quickly even if the terminal were left taking whole lines.
    ASSERT_NE(::write(terminal, "q\n", 2), -1);
    screen += afterContinuing;
    const int exitCode = waitForExit(child, terminal, screen);
    close(terminal);
    ASSERT_TRUE(statusShown) << screen;
    EXPECT_EQ(continued.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(exitCode, 0) << screen;
}

// Started in the background of a terminal (its own process group, not the foreground one),
// play leaves the terminal's settings alone: touching them would stop it (SIGTTOU).
TEST_F(XmTool, PlayInTheBackgroundOfATerminalIsNotStopped) {
    constexpr int stoppedByTheTerminal = 99;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        const pid_t player = fork();
        if (player == 0) {
            setpgid(0, 0);
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", (folder_ / "audio.raw").c_str(), 1);
            execl(QV_XM_TOOL, QV_XM_TOOL, "play", song_.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(player, &status, WUNTRACED);
        if (WIFSTOPPED(status)) {
            kill(player, SIGKILL);
            _exit(stoppedByTheTerminal);
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
    std::string screen;
    const int exitCode = waitForExit(child, terminal, screen);
    close(terminal);
    EXPECT_EQ(exitCode, 0) << screen;
}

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
    EXPECT_NE(result.output.find("no/out.wav: No such file or directory"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(folder_ / "no"));
}

}  // namespace
