#include "platform/raw_terminal.h"

#include <windows.h>

#include <csignal>

namespace platform {

namespace {

HANDLE input = INVALID_HANDLE_VALUE;
DWORD savedMode = 0;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
void (*previousAbortHandler)(int) = SIG_DFL;

void restoreMode() {
    SetConsoleMode(input, savedMode);
}

// The console's input mode outlives the process: a fatal error puts it back, then goes on as
// it would have.
LONG WINAPI restoreOnException(EXCEPTION_POINTERS* exception) {
    restoreMode();
    return previousFilter != nullptr ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void restoreOnAbort(int signal) {
    restoreMode();
    std::signal(signal, previousAbortHandler);
    std::raise(signal);
}

bool isModifier(WORD key) {
    switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
            return true;
        default:
            return false;
    }
}

}  // namespace

RawTerminal::RawTerminal() {
    input = GetStdHandle(STD_INPUT_HANDLE);
    if (!GetConsoleMode(input, &savedMode)) {
        return;
    }
    // Processed input stays on: Ctrl+C still reaches the console's control handler.
    const DWORD rawMode = savedMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    previousFilter = SetUnhandledExceptionFilter(restoreOnException);
    previousAbortHandler = std::signal(SIGABRT, restoreOnAbort);
    active_ = SetConsoleMode(input, rawMode) != 0;
    if (!active_) {
        SetUnhandledExceptionFilter(previousFilter);
        std::signal(SIGABRT, previousAbortHandler);
    }
}

RawTerminal::~RawTerminal() {
    if (active_) {
        restoreMode();
        SetUnhandledExceptionFilter(previousFilter);
        std::signal(SIGABRT, previousAbortHandler);
    }
}

// The console input buffer holds whole key events, so an Escape is a key of its own and an
// arrow key another (it has no character). Key releases, lone modifiers, mouse, focus and size
// events are passed over while the time lasts.
RawTerminal::Key RawTerminal::waitForKey(int timeoutMs) {
    if (!active_) {
        Sleep(static_cast<DWORD>(timeoutMs));
        return Key::none;
    }
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (WaitForSingleObject(input, left) != WAIT_OBJECT_0) {
            return Key::none;
        }
        DWORD pending = 0;
        if (!GetNumberOfConsoleInputEvents(input, &pending) || pending == 0) {
            // Signalled with nothing to read (Wine's console on a terminal does this): a short
            // sleep instead of a spin until the time is up.
            if (left == 0) {
                return Key::none;
            }
            Sleep(left < 10 ? left : 10);
            continue;
        }
        INPUT_RECORD record;
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read != 1) {
            return Key::none;
        }
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown ||
            isModifier(record.Event.KeyEvent.wVirtualKeyCode)) {
            continue;
        }
        const wchar_t character = record.Event.KeyEvent.uChar.UnicodeChar;
        if (character == L'q' || character == L'Q' ||
            record.Event.KeyEvent.wVirtualKeyCode == VK_ESCAPE) {
            return Key::quit;
        }
        return Key::other;
    }
}

}  // namespace platform
