#include "platform/thread_scheduled_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

double threadProcessorSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct Reading {
    double scheduled = 0;
    double processor = 0;
    double wall = 0;  // since just before the thread started
};

// Runs `work` on a new thread, so that the thread's whole life is seen from outside.
template <typename Work>
Reading readAfter(Work work) {
    Reading reading;
    const auto start = std::chrono::steady_clock::now();
    std::thread([&] {
        work();
        reading.scheduled = platform::threadScheduledSeconds();
        reading.processor = threadProcessorSeconds();
        reading.wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }).join();
    return reading;
}

// The scheduler's own count of the time run lags the processor clock by at most a tick.
constexpr double tick = 0.01;

TEST(ThreadScheduledSeconds, CountsTheTimeRunAndNoMoreThanTheThreadLived) {
    const Reading reading = readAfter([] {
        volatile unsigned spin = 0;
        while (threadProcessorSeconds() < 0.05) {
            spin = spin + 1;
        }
    });
    EXPECT_GE(reading.scheduled, reading.processor - tick);
    EXPECT_LE(reading.scheduled, reading.wall);
}

TEST(ThreadScheduledSeconds, LeavesOutTheTimeSlept) {
    const Reading reading =
        readAfter([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    EXPECT_GE(reading.wall, 0.2);
    EXPECT_LT(reading.scheduled, 0.1);
}

}  // namespace
