#include "platform/signal_record.h"

#include <atomic>

#include "platform/signals.h"

namespace platform {

namespace {

std::atomic<int> firstCloseSignal{0};
std::atomic<bool> closeRequested{false};
std::atomic<FatalSignalHook> fatalHook{nullptr};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<FatalSignalHook>::is_always_lock_free);

}  // namespace

void recordCloseSignal(int signal) {
    int none = 0;
    firstCloseSignal.compare_exchange_strong(none, signal);
    closeRequested.store(true);
}

void runFatalSignalHook() {
    if (const FatalSignalHook hook = fatalHook.exchange(nullptr)) {
        hook();
    }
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
