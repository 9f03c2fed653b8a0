#pragma once

#include <cstdint>

namespace platform {

// A high-resolution counter and its ticks per second. Injectable so that the frame loop can run
// on a virtual clock (offline rendering, tests).
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t frequency() = 0;
    virtual int64_t counter() = 0;
};

// The system's monotonic high-resolution counter: the steady clock in nanoseconds on POSIX,
// the performance counter on Windows.
class PerformanceClock final : public Clock {
public:
    int64_t frequency() override;
    int64_t counter() override;
};

// A counter that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t frequency) : frequency_(frequency) {}
    int64_t frequency() override { return frequency_; }
    int64_t counter() override { return now_; }
    void set(int64_t now) { now_ = now; }
    void advance(int64_t ticks) { now_ += ticks; }

private:
    int64_t frequency_;
    int64_t now_ = 0;
};

}  // namespace platform
