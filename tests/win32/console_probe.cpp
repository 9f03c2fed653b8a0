// A small GUI program for the console tests: what its standard streams reach, how console
// events and fatal errors end it. The tests run it with a command word:
//   write              one line to stdout, one to stderr, whether each is a terminal
//   fail               one line to stderr, then exit status 1
//   wait               the handlers installed, "ready", then waits for a close request
//   handler EVENT      as wait, with EVENT delivered as Windows delivers a console event
//   crash | abort      the handlers and a fatal hook installed, then an access violation or
//                      abort()
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/win32/console_control.h"

namespace {

constexpr int waitLimitMs = 20000;

int exitStatus() {
    const int signal = platform::closeSignal();
    return signal != 0 ? 128 + signal : 0;
}

// The main thread's part of a run that a close request ends: it notices the request, takes a
// while to clean up, says so and exits with 128 + the signal.
int waitForCloseRequest() {
    std::puts("ready");
    std::fflush(stdout);
    for (int waited = 0; !platform::takeCloseRequest(); ++waited) {
        if (waited == waitLimitMs) {
            std::puts("no close request");
            return 1;
        }
        Sleep(1);
    }
    Sleep(300);
    std::printf("cleaned up after signal %d\n", platform::closeSignal());
    std::fflush(stdout);
    return exitStatus();
}

void sayFatalHookRan() {
    const char text[] = "fatal hook ran\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, sizeof text - 1, &written, nullptr);
}

int run(int argc, char** argv) {
    const char* word = argc > 1 ? argv[1] : "";
    if (std::strcmp(word, "write") == 0) {
        std::printf("to stdout, terminal %d\n", platform::isTerminal(stdout) ? 1 : 0);
        std::fprintf(stderr, "to stderr, terminal %d\n", platform::isTerminal(stderr) ? 1 : 0);
        return 0;
    }
    if (std::strcmp(word, "fail") == 0) {
        std::fprintf(stderr, "console_probe: failed: as asked\n");
        return 1;
    }
    platform::installSignalHandlers();
    if (std::strcmp(word, "wait") == 0) {
        return waitForCloseRequest();
    }
    if (std::strcmp(word, "handler") == 0 && argc > 2) {
        // Windows calls the handler on a thread of its own and ends the process with its own
        // status as soon as a close, log-off or shutdown event's handler returns.
        const DWORD event = static_cast<DWORD>(std::atoi(argv[2]));
        std::thread([event] {
            const BOOL handled = platform::handleConsoleControl(event);
            if (handled && (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
                            event == CTRL_SHUTDOWN_EVENT)) {
                ExitProcess(STATUS_CONTROL_C_EXIT);
            }
        }).detach();
        return waitForCloseRequest();
    }
    platform::setFatalSignalHook(sayFatalHookRan);
    if (std::strcmp(word, "crash") == 0) {
        int volatile* volatile nowhere = nullptr;
        *nowhere = 1;
    }
    if (std::strcmp(word, "abort") == 0) {
        std::abort();
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::attachConsole();
    return platform::finishConsole(run(argc, argv));
}
