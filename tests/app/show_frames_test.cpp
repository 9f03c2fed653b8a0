// Frames of the real show on the headless display, drawn at chosen times: the script fires
// every event due before each frame, as after a stall, so the frames between need not be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "app/show_generation.h"
#include "app/show_setup.h"
#include "data/script.h"
#include "support/gl_readback.h"

namespace {

// Draws the show's first frame (at 0 ms) and then its frames at the given increasing times,
// handing each of the latter to look() once drawn.
void drawShowAt(ShowState& show, const std::vector<uint32_t>& times,
                const std::function<void(uint32_t)>& look) {
    platform::ManualClock clock(1000);
    platform::MessageQueue queue;
    size_t next = 0;
    bool started = false;
    FrameLoop* running = nullptr;
    FrameLoop loop(queue, clock, showFrame(show, [&](uint32_t timeMs) {
                       if (started) {
                           look(timeMs);
                           ++next;
                       }
                       started = true;
                       if (next == times.size()) {
                           running->requestQuit();
                       } else {
                           clock.set(times[next]);
                       }
                   }));
    running = &loop;
    clock.set(0);
    loop.run();
}

// The mean of the frame's 0.2126 R + 0.7152 G + 0.0722 B, from 0 to 255.
double meanBrightness() {
    const std::vector<uint8_t> pixels = readRgba(0, 0, 640, 480);
    double sum = 0.0;
    for (size_t p = 0; p < pixels.size(); p += 4) {
        sum += 0.2126 * pixels[p] + 0.7152 * pixels[p + 1] + 0.0722 * pixels[p + 2];
    }
    return sum / (640.0 * 480.0);
}

// The flash that opens the 3D vapour is as white as the first of the opening titles, and the
// grain alone after it leaves the screen dark: the cube's lighting reaches neither overlay.
TEST(ShowFrames, OverlaysAfterTheCubeDrawUnlit) {
    ShowState show;
    show.table.build(showEffects());
    show.timeline.build(showScript);
    std::map<uint32_t, double> brightness;
    drawShowAt(show, {10800, 53950, 60000, 64700, 65500, 66900},
               [&](uint32_t timeMs) { brightness[timeMs] = meanBrightness(); });
    EXPECT_GT(brightness[10800], 240.0);
    EXPECT_GT(brightness[53950], brightness[10800] - 5.0);
    EXPECT_LT(brightness[65500], 3.0);
    EXPECT_LT(brightness[66900], 3.0);
}

// The show as it plays, with only the grain built before the first frame, against the show with
// every effect built first: here every other effect is built when the script first reaches it,
// within that frame, and every frame is the same to the byte.
TEST(ShowFrames, EffectsBuiltWhenFirstNeededDrawTheSameFrames) {
    const std::vector<uint32_t> times{2100, 25000, 34000, 45000, 55000, 68000, 80000};
    std::map<uint32_t, std::vector<uint8_t>> builtFirst;
    {
        ShowState show;
        show.table.build(showEffects());
        show.timeline.build(showScript);
        drawShowAt(show, times,
                   [&](uint32_t timeMs) { builtFirst[timeMs] = readRgba(0, 0, 640, 480); });
    }
    ShowState show;
    show.deferred.build(showEffects(ShowGeneration::start()), EffectTable::Slots{}.set().reset(9));
    show.timeline.build(showScript);
    ASSERT_EQ(show.table.pendingCount(), 8u);
    drawShowAt(show, times, [&](uint32_t timeMs) {
        EXPECT_TRUE(readRgba(0, 0, 640, 480) == builtFirst[timeMs]) << "at " << timeMs << " ms";
    });
    EXPECT_EQ(show.deferred.summary().builtWhenNeeded, 8);
}

// The frame's mean relative luminance (WCAG 2.x: sRGB channels linearised, then 0.2126 R +
// 0.7152 G + 0.0722 B), from 0 to 1.
double meanRelativeLuminance() {
    std::array<double, 256> linear{};
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        linear[v] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    const std::vector<uint8_t> pixels = readRgba(0, 0, 640, 480);
    double sum = 0.0;
    for (size_t p = 0; p < pixels.size(); p += 4) {
        sum += 0.2126 * linear[pixels[p]] + 0.7152 * linear[pixels[p + 1]] +
               0.0722 * linear[pixels[p + 2]];
    }
    return sum / (640.0 * 480.0);
}

struct Change {
    uint32_t fromMs, toMs;
};

// The changes of a general flash in a luminance sequence: runs in one direction that move it by
// 0.1 or more, the darker end below 0.8. A run ends where the luminance turns back by 0.1.
std::vector<Change> flashChanges(const std::vector<uint32_t>& timesMs,
                                 const std::vector<double>& luminance) {
    std::vector<Change> changes;
    const auto keep = [&](size_t from, size_t to) {
        if (std::min(luminance[from], luminance[to]) < 0.8) {
            changes.push_back({timesMs[from], timesMs[to]});
        }
    };
    size_t low = 0;
    size_t high = 0;
    size_t pivot = 0;
    size_t extreme = 0;
    int direction = 0;
    for (size_t i = 1; i < luminance.size(); ++i) {
        const double v = luminance[i];
        if (direction == 0) {
            if (v - luminance[low] >= 0.1 || luminance[high] - v >= 0.1) {
                direction = v > luminance[low] ? 1 : -1;
                pivot = direction > 0 ? low : high;
                extreme = i;
            }
            low = v < luminance[low] ? i : low;
            high = v > luminance[high] ? i : high;
        } else if (direction * (v - luminance[extreme]) >= 0.0) {
            extreme = i;
        } else if (direction * (luminance[extreme] - v) >= 0.1) {
            keep(pivot, extreme);
            pivot = extreme;
            extreme = i;
            direction = -direction;
        }
    }
    if (direction != 0) {
        keep(pivot, extreme);
    }
    return changes;
}

// The most flashes (pairs of changes) in any one second, counting every change that overlaps it.
int mostFlashesInASecond(const std::vector<Change>& changes) {
    size_t most = 0;
    for (const Change& first : changes) {
        for (uint32_t startMs : {first.fromMs, first.toMs}) {
            const auto overlapping = std::count_if(
                changes.begin(), changes.end(),
                [&](const Change& c) { return c.fromMs < startMs + 1000 && c.toMs >= startMs; });
            most = std::max(most, static_cast<size_t>(overlapping));
        }
    }
    return static_cast<int>(most / 2);
}

// The opening titles at 30 frames a second, 10 to 17.5 s: three groups of four white flashes
// 168 ms apart. With the limit only three of each group start, and they still flash.
TEST(ShowFrames, ReducedFlashesAreAtMostThreeInAnySecond) {
    std::vector<uint32_t> times;
    for (uint32_t frame = 300; frame <= 525; ++frame) {
        times.push_back(frame * 1000 / 30);
    }
    std::map<bool, int> flashes;
    for (bool reduce : {false, true}) {
        ShowState show;
        show.table.build(showEffects(nullptr, reduce));
        show.timeline.build(showScript);
        std::vector<double> luminance;
        drawShowAt(show, times, [&](uint32_t) { luminance.push_back(meanRelativeLuminance()); });
        flashes[reduce] = mostFlashesInASecond(flashChanges(times, luminance));
    }
    EXPECT_EQ(flashes[false], 4);
    EXPECT_EQ(flashes[true], 3);
}

}  // namespace
