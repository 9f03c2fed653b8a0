#pragma once

namespace platform {

// The one place that installs the process's signal handlers; called first thing in main.
// SIGINT, SIGTERM and SIGHUP are recorded: the run in progress ends cleanly (a Close message
// through the message queue, or a check of closeSignal()) and the process exits 128 + signal.
// SIGSEGV, SIGABRT, SIGBUS and SIGFPE run the fatal hook, then end the process by the same
// signal so that its exit status stays true. SIGPIPE is ignored: a write to a closed pipe fails
// with EPIPE and is reported like any other write error.
// On Windows the console's events stand for the close signals: Ctrl+C for SIGINT (2),
// Ctrl+Break, logging off and shutting down for SIGTERM (15), the console's closing for SIGHUP
// (1). An exception nothing handled (an access violation, say) and abort() run the fatal hook;
// the process then ends with the exception's code, or 3 for abort().
void installSignalHandlers();

// The first close signal received (SIGINT, SIGTERM or SIGHUP), or 0.
int closeSignal();
// True once for each close signal received since the last call.
bool takeCloseRequest();

// Runs in the handler of a fatal signal, so it may make only async-signal-safe calls (on
// Windows: in the unhandled-exception filter of the faulting thread, or abort()'s handler). One
// hook at a time; null removes it.
using FatalSignalHook = void (*)();
void setFatalSignalHook(FatalSignalHook hook);

}  // namespace platform
