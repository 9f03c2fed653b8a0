// Entry point of every GL benchmark: one headless 640x480 display with loaded extensions, then
// the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gfx/extensions.h"
#include "platform/display.h"

namespace {
// The driver allocates and frees buffers of some hundreds of kilobytes for every draw. glibc
// raises its trim and mmap thresholds to the largest block freed so far, which in the show the
// earlier scenes' large buffers have done long before the fog world; a benchmark process that
// builds one effect keeps them low, and every frame would hand the heap's top back to the
// system and fault it in again, most of the frame time spent in the kernel. Fixed thresholds
// well above those buffers keep the freed memory, as the show's heap does.
void keepFreedMemoryAsTheShowDoes() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryAsTheShowDoes();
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
