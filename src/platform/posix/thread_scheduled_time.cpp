#include "platform/thread_scheduled_time.h"

#include <cstdio>

namespace platform {

double threadScheduledSeconds() {
    // Linux: nanoseconds run, nanoseconds waiting on a run queue, time slices.
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (file == nullptr) {
        return 0;
    }
    unsigned long long ran = 0;
    unsigned long long waited = 0;
    const bool read = std::fscanf(file, "%llu %llu", &ran, &waited) == 2;
    std::fclose(file);
    return read ? 1e-9 * static_cast<double>(ran + waited) : 0;
}

}  // namespace platform
