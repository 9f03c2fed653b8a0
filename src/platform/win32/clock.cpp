#include "platform/clock.h"

#include <windows.h>

namespace platform {

int64_t PerformanceClock::frequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

int64_t PerformanceClock::counter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

}  // namespace platform
