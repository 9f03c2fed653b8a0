// The Windows console services under a real console (Wine's, on a pseudo-terminal): console
// events as close signals and exit statuses, fatal errors, the GUI program's standard streams,
// single keys from the console input buffer and the threads' scheduled time.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/raw_terminal.h"
#include "platform/thread_scheduled_time.h"

namespace {

std::wstring probePath() {
    wchar_t path[MAX_PATH];
    std::wstring self(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of(L"\\/") + 1) + L"console_probe.exe";
}

// The C runtime writes text streams with "\r\n" line ends; the tests compare lines.
std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::string readAll(HANDLE pipe) {
    std::string text;
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return withoutCarriageReturns(text);
}

struct ProbeRun {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// Runs the probe with `arguments`. With pipes, its stdout and stderr are read; without, it
// starts with no standard handles at all, as a GUI program started from a console does.
// `whenReady` runs once the probe has printed its first line.
template <typename WhenReady>
ProbeRun runProbe(const std::wstring& arguments, bool pipes, WhenReady whenReady) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    if (pipes) {
        EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inheritable, 0));
        EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inheritable, 0));
        SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
        startup.hStdOutput = outWrite;
        startup.hStdError = errWrite;
    }
    std::wstring commandLine = L"console_probe.exe " + arguments;
    PROCESS_INFORMATION process{};
    ProbeRun run;
    if (!CreateProcessW(probePath().c_str(), commandLine.data(), nullptr, nullptr, pipes, 0,
                        nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "the probe did not start: error " << GetLastError();
        return run;
    }
    if (pipes) {
        CloseHandle(outWrite);
        CloseHandle(errWrite);
        char first = 0;
        DWORD read = 0;
        while (first != '\n' && ReadFile(outRead, &first, 1, &read, nullptr) && read == 1) {
            run.out += first;
        }
        whenReady();
        run.out = withoutCarriageReturns(run.out) + readAll(outRead);
        run.err = readAll(errRead);
        CloseHandle(outRead);
        CloseHandle(errRead);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

ProbeRun runProbe(const std::wstring& arguments, bool pipes = true) {
    return runProbe(arguments, pipes, [] {});
}

class ConsoleTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(GetConsoleWindow(), nullptr) << "no console: run through with_console.sh";
    }
};

BOOL WINAPI takeCtrlC(DWORD event) {
    return event == CTRL_C_EVENT;
}

// The whole path of a real Ctrl+C: the console delivers it to every process attached to it,
// the probe included; this process takes it and goes on.
TEST_F(ConsoleTest, CtrlCFromTheConsoleEndsTheRunWithStatus130) {
    ASSERT_TRUE(SetConsoleCtrlHandler(takeCtrlC, TRUE));
    const ProbeRun run = runProbe(L"wait", true, [] {
        EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    });
    SetConsoleCtrlHandler(takeCtrlC, FALSE);
    EXPECT_EQ(run.out, "ready\ncleaned up after signal 2\n");
    EXPECT_EQ(run.status, 130u);
}

struct EventCase {
    DWORD event;
    int signal;
    DWORD status;
};

class ConsoleEventTest : public ConsoleTest, public testing::WithParamInterface<EventCase> {};

// The probe hands each event to the registered handler as Windows does and, as Windows does
// after a close, log-off or shutdown event's handler returns, ends itself with Windows' own
// status; its main thread cleans up slowly. Only a handler that holds the process open until the
// main thread exits gives the cleaned-up line and the status 128 + signal.
TEST_P(ConsoleEventTest, EndsTheRunCleanlyWithTheSignalsStatus) {
    const EventCase& c = GetParam();
    const ProbeRun run = runProbe(L"handler " + std::to_wstring(c.event));
    EXPECT_EQ(run.out, "ready\ncleaned up after signal " + std::to_string(c.signal) + "\n");
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleEventTest,
                         testing::Values(EventCase{CTRL_C_EVENT, 2, 130},
                                         EventCase{CTRL_BREAK_EVENT, 15, 143},
                                         EventCase{CTRL_CLOSE_EVENT, 1, 129},
                                         EventCase{CTRL_LOGOFF_EVENT, 15, 143},
                                         EventCase{CTRL_SHUTDOWN_EVENT, 15, 143}));

TEST_F(ConsoleTest, AFatalErrorRunsTheHookAndEndsWithAFailureStatus) {
    const ProbeRun crash = runProbe(L"crash");
    EXPECT_EQ(crash.err, "fatal hook ran\n");
    EXPECT_EQ(crash.status, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    const ProbeRun aborted = runProbe(L"abort");
    EXPECT_NE(aborted.err.find("fatal hook ran\n"), std::string::npos) << aborted.err;
    EXPECT_EQ(aborted.status, 3u);
}

TEST_F(ConsoleTest, AGuiProgramWritesToRedirectedStreams) {
    const ProbeRun run = runProbe(L"write");
    EXPECT_EQ(run.out, "to stdout, terminal 0\n");
    EXPECT_EQ(run.err, "to stderr, terminal 0\n");
    EXPECT_EQ(run.status, 0u);
}

std::string screenText() {
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    std::string text(static_cast<size_t>(info.dwSize.X) * static_cast<size_t>(info.dwSize.Y), ' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                &read);
    CloseHandle(screen);
    text.resize(read);
    return text;
}

// Started from a console with no standard handles, the GUI program attaches to its starter's
// console and writes there, with the console's control sequences on.
TEST_F(ConsoleTest, AGuiProgramWithoutStreamsWritesToItsStartersConsole) {
    const ProbeRun run = runProbe(L"write", false);
    EXPECT_EQ(run.status, 0u);
    const std::string screen = screenText();
    EXPECT_NE(screen.find("to stdout, terminal 1"), std::string::npos) << screen;
    EXPECT_NE(screen.find("to stderr, terminal 1"), std::string::npos) << screen;
}

struct Box {
    DWORD process = 0;
    HWND window = nullptr;
    std::string text;
};

BOOL CALLBACK collectText(HWND child, LPARAM box) {
    char name[32];
    char text[512];
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0) {
        reinterpret_cast<Box*>(box)->text += text;
    }
    return TRUE;
}

BOOL CALLBACK findBox(HWND window, LPARAM found) {
    auto& box = *reinterpret_cast<Box*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[32];
    GetClassNameA(window, name, sizeof name);
    // A dialog box is shown once its controls are made and filled.
    if (process != box.process || lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window)) {
        return TRUE;
    }
    box.window = window;
    EnumChildWindows(window, collectText, found);
    return FALSE;
}

// Started as from Explorer: no console and no standard handles. The text of the message box
// it shows, if any, is read and the box answered.
struct DetachedRun {
    DWORD status = STILL_ACTIVE;
    std::string boxText;
};

DetachedRun runDetached(const std::wstring& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    std::wstring commandLine = L"console_probe.exe " + arguments;
    PROCESS_INFORMATION process{};
    DetachedRun run;
    if (!CreateProcessW(probePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "the probe did not start: error " << GetLastError();
        return run;
    }
    // Until the probe ends or shows its box; the bound only keeps a broken build from hanging.
    for (int polls = 0; polls < 2000; ++polls) {
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            break;
        }
        Box box;
        box.process = process.dwProcessId;
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
        if (box.window != nullptr) {
            run.boxText = box.text;
            PostMessageW(box.window, WM_COMMAND, IDOK, 0);
            WaitForSingleObject(process.hProcess, 20000);
            break;
        }
    }
    GetExitCodeProcess(process.hProcess, &run.status);
    if (run.status == STILL_ACTIVE) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

TEST(DetachedGuiProgram, ShowsTheErrorOfAFailedRunInAMessageBox) {
    const DetachedRun failed = runDetached(L"fail");
    EXPECT_EQ(failed.boxText, "console_probe: failed: as asked\n");
    EXPECT_EQ(failed.status, 1u);
    const DetachedRun succeeded = runDetached(L"write");
    EXPECT_EQ(succeeded.boxText, "");
    EXPECT_EQ(succeeded.status, 0u);
}

INPUT_RECORD keyRecord(WORD key, wchar_t character, bool down = true) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

INPUT_RECORD focusRecord() {
    INPUT_RECORD record{};
    record.EventType = FOCUS_EVENT;
    record.Event.FocusEvent.bSetFocus = TRUE;
    return record;
}

struct KeyCase {
    const char* name;
    std::vector<INPUT_RECORD> records;
    platform::RawTerminal::Key expected;
};

class RawTerminalTest : public ConsoleTest {
protected:
    void SetUp() override {
        input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(input_, INVALID_HANDLE_VALUE);
        saved_ = GetStdHandle(STD_INPUT_HANDLE);
        SetStdHandle(STD_INPUT_HANDLE, input_);
    }
    void TearDown() override {
        SetStdHandle(STD_INPUT_HANDLE, saved_);
        CloseHandle(input_);
    }
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE saved_ = nullptr;
};

TEST_F(RawTerminalTest, TakesSingleKeysWithoutEchoWhileItLives) {
    DWORD before = 0;
    ASSERT_TRUE(GetConsoleMode(input_, &before));
    SetConsoleMode(input_, before | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    DWORD cooked = 0;
    GetConsoleMode(input_, &cooked);
    {
        platform::RawTerminal terminal;
        ASSERT_TRUE(terminal.active());
        DWORD raw = 0;
        GetConsoleMode(input_, &raw);
        EXPECT_EQ(raw & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
        EXPECT_NE(raw & ENABLE_PROCESSED_INPUT, 0u) << "Ctrl+C must stay a control event";
    }
    DWORD after = 0;
    GetConsoleMode(input_, &after);
    EXPECT_EQ(after, cooked);
    SetConsoleMode(input_, before);
}

TEST_F(RawTerminalTest, TellsTheQuitKeysFromTheOthers) {
    const KeyCase cases[] = {
        {"q", {keyRecord('Q', L'q')}, platform::RawTerminal::Key::quit},
        {"Q", {keyRecord('Q', L'Q')}, platform::RawTerminal::Key::quit},
        {"Escape", {keyRecord(VK_ESCAPE, 0x1b)}, platform::RawTerminal::Key::quit},
        {"x", {keyRecord('X', L'x')}, platform::RawTerminal::Key::other},
        {"an arrow", {keyRecord(VK_UP, 0)}, platform::RawTerminal::Key::other},
        {"Shift, then q", {keyRecord(VK_SHIFT, 0), keyRecord('Q', L'q')},
         platform::RawTerminal::Key::quit},
        {"x released, then Escape", {keyRecord('X', L'x', false), keyRecord(VK_ESCAPE, 0x1b)},
         platform::RawTerminal::Key::quit},
        {"a focus change, then x", {focusRecord(), keyRecord('X', L'x')},
         platform::RawTerminal::Key::other},
        {"a focus change alone", {focusRecord()}, platform::RawTerminal::Key::none},
        {"nothing", {}, platform::RawTerminal::Key::none},
    };
    platform::RawTerminal terminal;
    ASSERT_TRUE(terminal.active());
    for (const KeyCase& c : cases) {
        FlushConsoleInputBuffer(input_);
        DWORD written = 0;
        if (!c.records.empty()) {
            WriteConsoleInputW(input_, c.records.data(), static_cast<DWORD>(c.records.size()),
                               &written);
        }
        EXPECT_EQ(terminal.waitForKey(0), c.expected) << c.name;
    }
}

double runThread(void (*work)()) {
    double scheduled = -1;
    std::thread([&] {
        work();
        scheduled = platform::threadScheduledSeconds();
    }).join();
    return scheduled;
}

TEST(ThreadScheduledSeconds, CountsTheTimeRunAndNotTheTimeSlept) {
    const auto start = std::chrono::steady_clock::now();
    const double busy = runThread([] {
        const auto from = std::chrono::steady_clock::now();
        volatile unsigned spin = 0;
        while (std::chrono::steady_clock::now() - from < std::chrono::milliseconds(300)) {
            spin = spin + 1;
        }
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(busy, 0.0);
    EXPECT_LE(busy, wall);
    const double asleep =
        runThread([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    EXPECT_LT(asleep, 0.1);
}

}  // namespace
