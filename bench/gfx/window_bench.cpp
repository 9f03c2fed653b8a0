// Opening the show's window, from a fresh child process's start to a current context in a
// shown window, as a ratio measured in the same run: each iteration opens it once as the
// program does (the GL driver loaded on a worker while SDL starts the window system) and once
// with the driver loaded only when the window's context needs it (EGL is given no vendor
// library, so the worker finds no driver to load). Each opening is a child forked from this
// process, which itself never loads the driver; the children share its already loaded
// libraries, so the figures leave out the program's own dynamic linking.
// Reported: the mean of each, preloaded / loaded with the context (below 1 is a gain).
// Needs an X server (DISPLAY), such as Xvfb.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/display.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from the fork to the open window, or a negative value when it failed.
double openWindowInChild(bool preloaded) {
    int result[2];
    if (pipe(result) != 0) {
        return -1;
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!preloaded) {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent", 1);
        }
        const bool opened = platform::createGlWindow({640, 480, 32, platform::DisplayMode::Window});
        if (!opened) {
            std::fprintf(stderr, "window_bench: display (%s): %s\n",
                         preloaded ? "preloaded" : "with the context",
                         platform::displayError().c_str());
        }
        const double seconds =
            opened ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
        const bool written = write(result[1], &seconds, sizeof seconds) == sizeof seconds;
        _exit(written ? 0 : 1);
    }
    close(result[1]);
    double seconds = -1;
    if (child < 0 || read(result[0], &seconds, sizeof seconds) != sizeof seconds) {
        seconds = -1;
    }
    close(result[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return seconds;
}

void windowPreloadedAgainstLoadedWithTheContext(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return;
    }
    double preloaded = 0;
    double withContext = 0;
    for (auto _ : state) {
        const double withPreload = openWindowInChild(true);
        const double without = openWindowInChild(false);
        if (withPreload < 0 || without < 0) {
            state.SkipWithError("the window did not open");
            return;
        }
        preloaded += withPreload;
        withContext += without;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["preloaded_ms"] = 1000.0 * preloaded / runs;
    state.counters["with_context_ms"] = 1000.0 * withContext / runs;
    state.counters["ratio"] = withContext > 0 ? preloaded / withContext : 0.0;
}

BENCHMARK(windowPreloadedAgainstLoadedWithTheContext)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
