#pragma once

namespace platform {

// The time the calling thread has existed as the scheduler counts it: the time it ran and the
// time it waited for a processor, not the time it slept. Read on the main thread before main,
// it is how long the process took to reach the program's own code, the dynamic linker's
// loading of the libraries included (less any wait for a cold disk). 0 where the system does
// not report it. Windows counts only the time run (user and kernel mode, in whole clock ticks
// of about 15.6 ms), not the time waited for a processor.
double threadScheduledSeconds();

}  // namespace platform
