#include "platform/signals.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<int> firstCloseSignal{0};
std::atomic<bool> closeRequested{false};
std::atomic<FatalSignalHook> fatalHook{nullptr};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<FatalSignalHook>::is_always_lock_free);

extern "C" void onCloseSignal(int signal) {
    int none = 0;
    firstCloseSignal.compare_exchange_strong(none, signal);
    closeRequested.store(true);
}

// Installed with SA_RESETHAND: re-raising after the hook takes the default action.
extern "C" void onFatalSignal(int signal) {
    if (const FatalSignalHook hook = fatalHook.exchange(nullptr)) {
        hook();
    }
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

int closeSignal() {
    return firstCloseSignal.load();
}

bool takeCloseRequest() {
    return closeRequested.exchange(false);
}

void setFatalSignalHook(FatalSignalHook hook) {
    fatalHook.store(hook);
}

}  // namespace platform
