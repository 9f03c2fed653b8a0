// The show's window in fresh child processes, as ratios measured in the same run. Each child
// is forked from this process, which itself never loads the driver; the children share its
// already loaded libraries, so the figures leave out the program's own dynamic linking. Needs
// an X server (DISPLAY), such as Xvfb.
//
// windowPreloadedAgainstLoadedWithTheContext: from the fork to a current context in a shown
// window, opened as the program does (the GL driver loaded on a worker while SDL starts the
// window system) against with the driver loaded only when the window's context needs it (EGL
// is given no vendor library, so the worker finds no driver to load). Reported: the mean of
// each, preloaded / loaded with the context (below 1 is a gain).
//
// firstFrameGrainLeftOutAgainstDrawn: from the window and driver ready to the show's first
// frame swapped, as the show draws it (only the grain, over black, its quad left out) against
// with the grain's quad drawn in it. The driver builds a draw's state once per context, which
// is why each frame is a new process's. Reported: the mean of each, left out / drawn.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frame_stats.h"
#include "app/show_setup.h"
#include "gfx/gl.h"
#include "platform/display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr platform::DisplayRequest showWindow{640, 480, 32, platform::DisplayMode::Window};

// Runs `measure` in a forked child; the seconds it returns, or a negative value when it or the
// child failed.
template <typename Measure>
double inChild(Measure measure) {
    int result[2];
    if (pipe(result) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        const double seconds = measure();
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

// Seconds from the fork to the open window.
double openWindowInChild(bool preloaded) {
    const auto start = Clock::now();
    return inChild([preloaded, start] {
        if (!preloaded) {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent", 1);
        }
        if (!platform::createGlWindow(showWindow)) {
            std::fprintf(stderr, "window_bench: display (%s): %s\n",
                         preloaded ? "preloaded" : "with the context",
                         platform::displayError().c_str());
            return -1.0;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    });
}

// Seconds from the window and driver ready to the first frame swapped.
double firstFrameInChild(bool grainDrawn) {
    return inChild([grainDrawn] {
        ShowState show;
        std::string error;
        if (!setUpShow(showWindow, show, error)) {
            std::fprintf(stderr, "window_bench: %s\n", error.c_str());
            return -1.0;
        }
        show.timeline.advance(0);
        show.table.renderAll(0);
        if (grainDrawn) {
            show.table.prepareDrawing();  // the grain, the only effect built yet
        }
        platform::swapBuffers();
        glFinish();
        return FrameStats::secondsSinceProcessStart() - show.windowReadySeconds;
    });
}

// One way of the pair: its counter's name and a run in a child, in seconds (negative when it
// failed).
struct Way {
    const char* counter;
    double (*run)(bool);
    bool argument;
};

// Runs both ways once per iteration, one after the other; reports the mean of each in
// milliseconds and first / second as the ratio.
void runPaired(benchmark::State& state, Way first, Way second) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X server (DISPLAY)");
        return;
    }
    double firstSeconds = 0;
    double secondSeconds = 0;
    for (auto _ : state) {
        const double one = first.run(first.argument);
        const double other = second.run(second.argument);
        if (one < 0 || other < 0) {
            state.SkipWithError("a child failed");
            return;
        }
        firstSeconds += one;
        secondSeconds += other;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters[first.counter] = 1000.0 * firstSeconds / runs;
    state.counters[second.counter] = 1000.0 * secondSeconds / runs;
    state.counters["ratio"] = secondSeconds > 0 ? firstSeconds / secondSeconds : 0.0;
}

void windowPreloadedAgainstLoadedWithTheContext(benchmark::State& state) {
    runPaired(state, {"preloaded_ms", openWindowInChild, true},
              {"with_context_ms", openWindowInChild, false});
}

void firstFrameGrainLeftOutAgainstDrawn(benchmark::State& state) {
    runPaired(state, {"left_out_ms", firstFrameInChild, false},
              {"drawn_ms", firstFrameInChild, true});
}

BENCHMARK(windowPreloadedAgainstLoadedWithTheContext)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(firstFrameGrainLeftOutAgainstDrawn)
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
