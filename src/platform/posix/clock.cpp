#include "platform/clock.h"

#include <chrono>

namespace platform {

int64_t PerformanceClock::frequency() {
    return 1'000'000'000;
}

int64_t PerformanceClock::counter() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
