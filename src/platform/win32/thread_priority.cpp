#include "platform/thread_priority.h"

#include <windows.h>

namespace platform {

// A Windows thread starts at normal priority whatever its creator's, so this lowers the calling
// thread only (the header says so).
void lowerCallingThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace platform
