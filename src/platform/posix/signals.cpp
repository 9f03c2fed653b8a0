#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/signal_record.h"

namespace platform {

namespace {

extern "C" void onCloseSignal(int signal) {
    recordCloseSignal(signal);
}

// Installed with SA_RESETHAND: re-raising after the hook takes the default action.
extern "C" void onFatalSignal(int signal) {
    runFatalSignalHook();
    raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        install(signal, onCloseSignal, SA_RESTART);
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
        install(signal, onFatalSignal, SA_RESETHAND | SA_NODEFER);
    }
    install(SIGPIPE, SIG_IGN, 0);
}

}  // namespace platform
