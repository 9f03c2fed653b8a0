// Entry point of every GL benchmark: one headless 640x480 display with loaded extensions, then
// the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gfx/extensions.h"
#include "platform/display.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!platform::createGlWindow({640, 480, 32, platform::DisplayMode::Headless})) {
        std::fprintf(stderr, "%s: display: %s\n", argv[0], platform::displayError().c_str());
        return 1;
    }
    std::string missing;
    if (!loadExtensions(&missing)) {
        std::fprintf(stderr, "%s: OpenGL: the driver lacks %s\n", argv[0], missing.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
