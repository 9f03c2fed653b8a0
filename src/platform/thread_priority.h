#pragma once

namespace platform {

// Lowers the calling thread's scheduling priority, and on Linux that of the threads it starts
// from then on, below the process's other threads: work on it yields the processor to them when
// they want it. A Windows thread starts at normal priority whatever its creator's: there a
// thread that should yield lowers its own. Failing to is not an error.
void lowerCallingThreadPriority();

}  // namespace platform
