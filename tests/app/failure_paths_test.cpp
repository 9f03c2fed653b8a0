// What the show says, and how it exits, where the machine lacks something it needs.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

size_t lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(FailurePaths, NoDisplaySaysSoAndSuggestsCapture) {
    const auto result = runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                   builtProgram("quillarven"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(lines(result.output), 1u) << result.output;
    EXPECT_NE(result.output.find("no display"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--capture"), std::string::npos) << result.output;
}

TEST(FailurePaths, AMissingExtensionIsNamedBeforeAnyEffectIsBuilt) {
    // Mesa refuses to hide framebuffer objects and 3D textures, which its core profile needs.
    for (const char* extension :
         {"GL_ARB_fragment_program", "GL_ARB_vertex_program", "GL_ARB_multitexture"}) {
        ScratchFolder scratch("qv-extension");
        const auto result = runProgram(std::string("MESA_EXTENSION_OVERRIDE=-") + extension + " " +
                                       builtProgram("quillarven") + " --frames " +
                                       scratch.path().string() + " --at 0");
        EXPECT_EQ(result.exitCode, 1) << extension;
        EXPECT_NE(result.output.find(std::string("lacks ") + extension), std::string::npos)
            << result.output;
        EXPECT_TRUE(fs::is_empty(scratch.path())) << extension;
    }
}

TEST(FailurePaths, NoUsableFontNamesWhatWasLookedFor) {
    ScratchFolder scratch("qv-font");
    const fs::path config = scratch.path() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const auto result =
        runProgram("FONTCONFIG_FILE=" + config.string() + " " + builtProgram("quillarven") +
                   " --frames " + (scratch.path() / "frames").string() + " --at 0");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("quillarven: font: no usable font for \"Arial Bold\""),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(scratch.path() / "frames" / "frame-000000-000000ms.png"));
}

// Outputs that cannot be written: a folder where a file is, and a file in a read-only folder.
TEST(FailurePaths, UnwritableOutputsLeaveNothingThatLooksComplete) {
    ScratchFolder scratch("qv-unwritable");
    const fs::path readOnly = scratch.path() / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path blocker = scratch.path() / "file";
    std::ofstream(blocker) << "x";
    const bool root = geteuid() == 0;  // root writes into read-only folders anyway
    struct Case {
        std::string arguments;
        bool needsNonRoot;
    };
    for (const Case& c : {Case{"--frames " + (blocker / "frames").string() + " --at 0", false},
                          Case{"--wav " + (blocker / "show.wav").string(), false},
                          Case{"--capture " + (blocker / "show.mp4").string() + " --to 100", false},
                          Case{"--wav " + (readOnly / "show.wav").string(), true},
                          Case{"--capture " + (readOnly / "show.mkv").string() + " --to 100", true},
                          Case{"--frames " + readOnly.string() + " --at 0", true}}) {
        if (c.needsNonRoot && root) {
            continue;
        }
        const auto result = runProgram(builtProgram("quillarven") + " " + c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find("quillarven: "), std::string::npos) << c.arguments;
        EXPECT_TRUE(fs::is_empty(readOnly)) << c.arguments;
    }
    fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
