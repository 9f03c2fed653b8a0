#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ParsedCommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quillarven");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoOptionsPlaysTheShowFullScreen) {
    const auto parsed = parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->action, Options::Action::Show);
    EXPECT_EQ(parsed.options->screen, Options::Screen::Fullscreen);
    EXPECT_EQ(parsed.options->vsync, Options::Vsync::Unrequested);
    EXPECT_FALSE(parsed.options->mute);
}

TEST(CommandLine, FramesWithRangeAndRate) {
    const auto parsed = parse({"--frames", "out", "--fps", "30", "--from", "100", "--to", "200"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->action, Options::Action::Frames);
    EXPECT_EQ(parsed.options->output, "out");
    EXPECT_EQ(parsed.options->fps, 30u);
    EXPECT_EQ(parsed.options->fromMs, 100u);
    EXPECT_EQ(parsed.options->toMs, 200u);
}

TEST(CommandLine, AtTakesAListOfTimes) {
    const auto parsed = parse({"--frames", "out", "--at", "2100,4000,21600"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->atMs, (std::vector<uint32_t>{2100, 4000, 21600}));
}

TEST(CommandLine, PlayingOptions) {
    struct Case {
        std::vector<const char*> args;
        Options::Screen screen;
        PictureSize window;
        Options::Vsync vsync;
    };
    const Case cases[] = {
        {{"--window"}, Options::Screen::Window, {640, 480}, Options::Vsync::Unrequested},
        {{"--window", "1024x768"},
         Options::Screen::Window,
         {1024, 768},
         Options::Vsync::Unrequested},
        {{"--window", "--vsync", "on"}, Options::Screen::Window, {640, 480}, Options::Vsync::On},
        {{"--fullscreen-desktop", "--vsync", "off", "--mute", "--stats"},
         Options::Screen::FullscreenDesktop,
         {640, 480},
         Options::Vsync::Off},
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->action, Options::Action::Show);
        EXPECT_EQ(parsed.options->screen, c.screen);
        EXPECT_EQ(parsed.options->windowSize, c.window);
        EXPECT_EQ(parsed.options->vsync, c.vsync);
    }
}

TEST(CommandLine, CaptureWithSizeAndRange) {
    const auto parsed = parse({"--capture", "show.webm", "--size", "1920x1080", "--fps", "30",
                               "--from", "0", "--to", "3000"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->action, Options::Action::Capture);
    EXPECT_EQ(parsed.options->output, "show.webm");
    EXPECT_EQ(parsed.options->size, (PictureSize{1920, 1080}));
    EXPECT_EQ(parsed.options->toMs, 3000u);
}

TEST(CommandLine, BadUsageIsRefused) {
    const std::vector<std::vector<const char*>> cases{
        {"--bogus"},
        {"--frames"},
        {"--frames", "out", "--fps"},
        {"--frames", "out", "--fps", "abc"},
        {"--frames", "out", "--fps", "0"},
        {"--frames", "out", "--fps", "1001"},
        {"--frames", "out", "--fps", "-5"},
        {"--frames", "out", "--from", "12x"},
        {"--frames", "out", "--from", "500", "--to", "400"},
        {"--frames", "out", "--at", "100", "--from", "50"},
        {"--frames", "out", "--at", "100,,200"},
        {"--frames", "out", "--at", ""},
        {"--from", "100"},
        {"--frames", "a", "--wav", "b.wav"},
        {"--capture"},
        {"--capture", "a.mp4", "--at", "100"},
        {"--capture", "a.mp4", "--size", "640"},
        {"--capture", "a.mp4", "--size", "640x"},
        {"--capture", "a.mp4", "--size", "8x8"},
        {"--capture", "a.mp4", "--size", "9000x480"},
        {"--capture", "a.mp4", "--mute"},
        {"--frames", "out", "--window"},
        {"--wav", "a.wav", "--fps", "30"},
        {"--size", "800x600"},
        {"--vsync"},
        {"--vsync", "maybe"},
        {"--window", "--fullscreen-desktop"},
        {"--stats", "--wav", "a.wav"},
    };
    for (const auto& args : cases) {
        const auto parsed = parse(args);
        EXPECT_FALSE(parsed.options) << args[0] << " ... " << args.back();
        EXPECT_FALSE(parsed.error.empty()) << args.back();
    }
}

}  // namespace
