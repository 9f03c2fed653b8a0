#include "platform/raw_terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace platform {

namespace {

constexpr char escape = 0x1b;
// A lone Escape is told from the start of a key's sequence by nothing following it this soon.
constexpr int sequenceGapMs = 30;
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

termios savedSettings;
termios rawSettings;

bool inForeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void restoreSettings() {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

// Async-signal-safe: a shell puts its own settings back while a job is stopped (Ctrl+Z), so a
// job continued in the foreground takes single keys again.
void reapplyOnContinue(int) {
    if (inForeground()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
    }
}

// Async-signal-safe: puts the terminal back, then lets the signal end the process as usual.
void restoreAndRaise(int signal) {
    restoreSettings();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool readable(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, timeoutMs) > 0 && (input.revents & POLLIN);
}

}  // namespace

RawTerminal::RawTerminal() {
    // A process in the background that changed the terminal's settings would be stopped
    // (SIGTTOU), and one reading it too (SIGTTIN): only the foreground takes keys.
    if (!isatty(STDIN_FILENO) || !inForeground() || tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        return;
    }
    rawSettings = savedSettings;
    rawSettings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    rawSettings.c_cc[VMIN] = 1;
    rawSettings.c_cc[VTIME] = 0;
    for (int signal : fatalSignals) {
        std::signal(signal, restoreAndRaise);
    }
    std::signal(SIGCONT, reapplyOnContinue);
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings) == 0;
}

RawTerminal::~RawTerminal() {
    if (active_) {
        restoreSettings();
        for (int signal : fatalSignals) {
            std::signal(signal, SIG_DFL);
        }
        std::signal(SIGCONT, SIG_DFL);
    }
}

RawTerminal::Key RawTerminal::waitForKey(int timeoutMs) {
    // Reading the terminal from the background would stop the process (SIGTTIN).
    if (!active_ || !inForeground()) {
        poll(nullptr, 0, timeoutMs);
        return Key::none;
    }
    if (!readable(timeoutMs)) {
        return Key::none;
    }
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1) {
        return Key::none;
    }
    if (key == 'q' || key == 'Q') {
        return Key::quit;
    }
    if (key != escape) {
        return Key::other;
    }
    if (!readable(sequenceGapMs)) {
        return Key::quit;
    }
    // Drops the rest of the sequence.
    char rest[16];
    while (readable(0) && read(STDIN_FILENO, rest, sizeof rest) > 0) {
    }
    return Key::other;
}

}  // namespace platform
