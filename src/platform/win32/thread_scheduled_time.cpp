#include "platform/thread_scheduled_time.h"

#include <windows.h>

namespace platform {

namespace {

double seconds(FILETIME time) {
    const ULONGLONG hundredsOfNs =
        (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return 1e-7 * static_cast<double>(hundredsOfNs);
}

}  // namespace

// Windows counts the time a thread ran, in user and kernel mode, but not the time it waited
// for a processor.
double threadScheduledSeconds() {
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    return seconds(kernel) + seconds(user);
}

}  // namespace platform
