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
    EXPECT_FALSE(parsed.options->window);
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
    };
    for (const auto& args : cases) {
        const auto parsed = parse(args);
        EXPECT_FALSE(parsed.options) << args[0] << " ... " << args.back();
        EXPECT_FALSE(parsed.error.empty()) << args.back();
    }
}

}  // namespace
