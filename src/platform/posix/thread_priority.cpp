#include "platform/thread_priority.h"

#include <sys/resource.h>

namespace platform {

namespace {
constexpr int backgroundNice = 10;
}

// Linux keeps a nice value per thread: process id 0 names the calling thread, and a thread
// starts with the value of the thread that created it.
void lowerCallingThreadPriority() {
    setpriority(PRIO_PROCESS, 0, backgroundNice);
}

}  // namespace platform
