#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::MessageKind;
using Log = std::vector<std::string>;

// Runs the loop on a millisecond clock that moves `stepMs` per frame, with messages queued in
// advance, and logs every step of every frame.
struct LoopHarness {
    platform::MessageQueue queue;
    platform::ManualClock clock{1000};
    Log log;
    uint32_t stepMs = 10;

    void run() {
        FrameLoop loop(queue, clock,
                       {[this](uint32_t t) { log.push_back("advance " + std::to_string(t)); },
                        [this](uint32_t t) { log.push_back("render " + std::to_string(t)); },
                        [this](uint32_t t) {
                            log.push_back("swap " + std::to_string(t));
                            clock.advance(stepMs);
                        }});
        loop.run();
    }
};

TEST(FrameLoop, TheFirstFramePast94000IsStillCompleted) {
    LoopHarness harness;
    harness.clock.set(5'000'000);  // the zero is wherever the counter stands
    harness.stepMs = 47000;
    harness.run();
    EXPECT_EQ(harness.log, (Log{"advance 0", "render 0", "swap 0", "advance 47000", "render 47000",
                                "swap 47000", "advance 94000", "render 94000", "swap 94000",
                                "advance 141000", "render 141000", "swap 141000"}));
}

TEST(FrameLoop, EscapeEndsBeforeTheFrameIsAdvanced) {
    for (MessageKind kind : {MessageKind::KeyDown, MessageKind::Quit, MessageKind::Close}) {
        LoopHarness harness;
        harness.queue.post({kind, Key::Escape});
        harness.run();
        EXPECT_TRUE(harness.log.empty()) << static_cast<int>(kind);
    }
}

TEST(FrameLoop, AnotherKeyEndsAfterTheMessagesQueuedBeforeTheQuit) {
    LoopHarness harness;
    harness.queue.post({MessageKind::KeyDown, Key::Other});
    harness.queue.post({MessageKind::SystemKeyDown, Key::Other});
    harness.queue.post({MessageKind::Other, Key::Other});
    harness.run();
    // Frames for the key, the system key and the other message; the quit posted by the key
    // comes after them and ends the loop before a fourth frame.
    EXPECT_EQ(harness.log, (Log{"advance 0", "render 0", "swap 0", "advance 10", "render 10",
                                "swap 10", "advance 20", "render 20", "swap 20"}));
}

TEST(FrameLoop, SystemKeysGetNoQuit) {
    platform::MessageQueue queue;
    bool quit = false;
    windowProc({MessageKind::SystemKeyDown, Key::Escape}, queue, quit);
    platform::Message message;
    EXPECT_FALSE(queue.take(message));
    EXPECT_FALSE(quit);
}

TEST(FrameLoop, ElapsedMillisecondsTruncateAfterTheProduct) {
    struct Case {
        int64_t start, now, frequency;
        uint32_t expected;
    };
    for (const Case& c : {Case{0, 2999, 3000, 999}, Case{100, 3100, 3000, 1000}, Case{0, 1, 60, 16},
                          Case{0, 5641, 60, 94016}, Case{0, int64_t{1} << 32, 1000, 0}}) {
        EXPECT_EQ(FrameLoop::elapsedMs(c.start, c.now, c.frequency), c.expected)
            << c.now << "/" << c.frequency;
    }
}

}  // namespace
