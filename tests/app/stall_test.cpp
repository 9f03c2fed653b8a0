// The real show on the headless display with a clock that stalls: the late frame fires every
// event that fell due, in list order, and the show goes on.
#include <gtest/gtest.h>

#include "app/show_setup.h"
#include "data/script.h"
#include "support/gl_readback.h"

namespace {

// The index of the first script event due after timeMs: where the cursor stands once every
// event up to timeMs has fired (the script's out-of-order events lie later than this test).
size_t firstEventAfter(uint32_t timeMs) {
    size_t index = 0;
    while (index < showScript.size() && showScript[index].timeMs <= timeMs) {
        ++index;
    }
    return index;
}

TEST(Stall, AFrameFiveSecondsLateFiresEverythingDueAndTheShowGoesOn) {
    ShowState show;
    show.table.build(showEffects());
    show.timeline.build(showScript);
    platform::ManualClock clock(1000);
    platform::MessageQueue queue;
    std::vector<std::pair<uint32_t, size_t>> frames;  // time and cursor after each frame
    FrameLoop* running = nullptr;
    FrameLoop loop(queue, clock, showFrame(show, [&](uint32_t timeMs) {
                       frames.emplace_back(timeMs, show.timeline.cursor());
                       // 16 ms a frame, but the frame after 8000 ms comes 5.5 s late.
                       clock.advance(timeMs == 8000 ? 5500 : 16);
                       if (timeMs >= 14200) {
                           running->requestQuit();
                       }
                   }));
    running = &loop;
    clock.set(0);
    // Frames land on multiples of 16 ms until the stall: 8000 is one of them.
    loop.run();

    const auto stalled = std::find_if(frames.begin(), frames.end(),
                                      [](const auto& frame) { return frame.first == 13500; });
    ASSERT_NE(stalled, frames.end());
    EXPECT_EQ(std::prev(stalled)->second, firstEventAfter(8000));
    EXPECT_EQ(stalled->second, firstEventAfter(13500));  // events 7 to 32 in that one frame
    EXPECT_EQ(firstEventAfter(13500), 32u);
    EXPECT_EQ(frames.back().second, firstEventAfter(frames.back().first));
    EXPECT_GT(frames.back().first, 14200u);
    // The fade restarted at 13482 is still drawn over the opening, so the frame is not black.
    EXPECT_GT(readPixel(320, 240)[0], 0);
}

}  // namespace
