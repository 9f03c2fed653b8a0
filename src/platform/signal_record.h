#pragma once

// What the backends' signal and console handlers record, shared by every system; each call is
// async-signal-safe (lock-free atomics only).
namespace platform {

// The first close signal stays the one reported; every one raises a close request.
void recordCloseSignal(int signal);
// Runs the fatal hook once, if one is set, and removes it.
void runFatalSignalHook();

}  // namespace platform
