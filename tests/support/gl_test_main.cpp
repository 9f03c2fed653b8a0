// Entry point of every GL test binary: one headless 640x480 display with loaded extensions for
// the whole binary, then the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/extensions.h"
#include "platform/display.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!platform::createGlWindow({640, 480, 32, platform::DisplayMode::Headless})) {
        std::fprintf(stderr, "headless display: %s\n", platform::displayError().c_str());
        return 1;
    }
    std::string missing;
    if (!loadExtensions(&missing)) {
        std::fprintf(stderr, "missing OpenGL extension: %s\n", missing.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
