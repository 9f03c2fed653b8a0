#pragma once

namespace platform {

// Lowers the calling thread's scheduling priority, and that of the threads it starts from
// then on, below the process's other threads: work on it yields the processor to them when
// they want it. Failing to is not an error.
void lowerCallingThreadPriority();

}  // namespace platform
