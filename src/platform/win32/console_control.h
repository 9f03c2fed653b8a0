#pragma once

#include <windows.h>

namespace platform {

// The console control handler that installSignalHandlers() registers, the function Windows
// calls on a thread of its own for each console event. Ctrl+C, Ctrl+Break and the console's
// closing are recorded as the close signals 2, 15 and 1 (logging off and shutting down as 15),
// so that the exit status is 128 + the same number as on POSIX.
//
// After a close, log-off or shutdown event Windows ends the process as soon as the handler
// returns, with a status of its own. So for those the handler does not return while the main
// thread runs: the main thread notices the request, cleans up (the display mode given back,
// outputs abandoned) and exits with its status, which ends this thread with the process. The
// wait is bounded, since Windows ends the process a few seconds after the event anyway.
BOOL WINAPI handleConsoleControl(DWORD event);

}  // namespace platform
