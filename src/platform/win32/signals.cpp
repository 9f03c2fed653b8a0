#include "platform/signals.h"

#include <windows.h>

#include <csignal>

#include "platform/signal_record.h"
#include "platform/win32/console_control.h"

namespace platform {

namespace {

// The POSIX numbers of the signals the console's events stand for.
constexpr int hangUp = 1;
constexpr int interrupt = 2;
constexpr int terminate = 15;

// Windows gives a process 5 s after a close event before it ends it.
constexpr DWORD cleanupWaitMs = 5000;

// The thread that installed the handlers: main's, which does the cleanup.
HANDLE mainThread = nullptr;

// Access violations, divisions by zero and every other exception nothing handled: the process
// ends at once with the exception's code as its status, without the system's crash dialog.
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS*) {
    runFatalSignalHook();
    return EXCEPTION_EXECUTE_HANDLER;
}

// abort() and std::terminate: after the hook the C runtime's own handling ends the process
// with status 3.
extern "C" void onAbort(int signal) {
    runFatalSignalHook();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

BOOL WINAPI handleConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            recordCloseSignal(interrupt);
            return TRUE;
        case CTRL_BREAK_EVENT:
            recordCloseSignal(terminate);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            recordCloseSignal(event == CTRL_CLOSE_EVENT ? hangUp : terminate);
            if (mainThread != nullptr) {
                WaitForSingleObject(mainThread, cleanupWaitMs);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

void installSignalHandlers() {
    if (mainThread == nullptr) {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                        SYNCHRONIZE, FALSE, 0);
    }
    // A process started in a new process group, or by one that ignored Ctrl+C, begins with
    // Ctrl+C ignored; like the POSIX handlers, these take it all the same.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(handleConsoleControl, TRUE);
    SetUnhandledExceptionFilter(onUnhandledException);
    std::signal(SIGABRT, onAbort);
}

}  // namespace platform
