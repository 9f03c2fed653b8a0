#include "platform/child_process.h"

#include <cstdio>

#include "platform/win32/wide_text.h"

namespace platform {

namespace {

using win32::narrow;
using win32::systemMessage;
using win32::widen;

// One argument as the C runtime and CommandLineToArgvW read it back: quoted when it holds a
// space, a tab or a quote (or is empty); inside quotes, a run of backslashes is doubled before
// a quote (which itself gets one) and at the end, and left as it is elsewhere.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The program's name is read up to the next quote, without escapes (a file name has no quote).
std::wstring commandLine(const std::vector<std::string>& arguments) {
    std::wstring line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i == 0) {
            line += L'"' + widen(arguments[0]) + L'"';
        } else {
            line += L' ';
            appendQuoted(line, widen(arguments[i]));
        }
    }
    return line;
}

void closeHandle(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    handle = nullptr;
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

struct ChildProcess::Handles {
    HANDLE process = nullptr;
    HANDLE input = nullptr;
};

ChildProcess::ChildProcess() = default;

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& errorLog, std::string& error) {
    name_ = arguments.empty() ? program : arguments.front();
    handles_ = std::make_unique<Handles>();
    const auto failed = [&](DWORD why) {
        error = "cannot start " + name_ + ": " + systemMessage(why);
        return false;
    };
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Only the read end is inherited: the child must not hold the write end, or its input
    // would never end.
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 20)) {
        return failed(GetLastError());
    }
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE log = CreateFileW(widen(errorLog).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        closeHandle(readEnd);
        closeHandle(writeEnd);
        error = errorLog + ": " + systemMessage(why);
        return false;
    }
    // Standard output is this process's own (a video streamed to it), as an inheritable copy.
    HANDLE output = nullptr;
    const HANDLE ours = GetStdHandle(STD_OUTPUT_HANDLE);
    if (ours != nullptr && ours != INVALID_HANDLE_VALUE) {
        DuplicateHandle(GetCurrentProcess(), ours, GetCurrentProcess(), &output, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
    }

    // The child inherits these handles and no other the process may hold.
    HANDLE inheritedHandles[3] = {readEnd, log, output};
    const DWORD handleCount = output != nullptr ? 3 : 2;
    SIZE_T attributeBytes = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeBytes);
    std::vector<char> attributeList(attributeBytes);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeList.data());
    const bool listed =
        InitializeProcThreadAttributeList(attributes, 1, 0, &attributeBytes) &&
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                  inheritedHandles, handleCount * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = readEnd;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = log;
    startup.lpAttributeList = listed ? attributes : nullptr;
    std::wstring line = commandLine(arguments);
    PROCESS_INFORMATION child{};
    // Without a console of its own, no console window flashes up for the child; and no
    // console host is started beside it, which would hold the handles it inherited (its input,
    // the log) for a moment after it ended.
    const DWORD flags =
        DETACHED_PROCESS | CREATE_UNICODE_ENVIRONMENT | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const bool started = CreateProcessW(widen(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                        flags, nullptr, nullptr, &startup.StartupInfo, &child);
    const DWORD why = started ? ERROR_SUCCESS : GetLastError();
    if (listed) {
        DeleteProcThreadAttributeList(attributes);
    }
    closeHandle(readEnd);
    closeHandle(log);
    closeHandle(output);
    if (!started) {
        closeHandle(writeEnd);
        return failed(why);
    }
    CloseHandle(child.hThread);
    handles_->process = child.hProcess;
    handles_->input = writeEnd;
    return true;
}

bool ChildProcess::write(const void* bytes, size_t size) {
    if (!handles_ || handles_->input == nullptr) {
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        // Fails with a broken pipe once the child has closed its input or ended.
        if (!WriteFile(handles_->input, at, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        at += written;
        size -= written;
    }
    return true;
}

void ChildProcess::closeInput() {
    if (handles_) {
        closeHandle(handles_->input);
    }
}

bool ChildProcess::wait(std::string& ending) {
    ending.clear();
    closeInput();
    if (!running()) {
        return false;
    }
    WaitForSingleObject(handles_->process, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(handles_->process, &code);
    closeHandle(handles_->process);
    if (code == 0) {
        return true;
    }
    // Codes from 0xC0000000 on are the exceptions that ended a program (0xC0000005, an access
    // violation); they read as the system writes them.
    if (code >= 0xC0000000u) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        ending = name_ + " crashed with exception " + hex;
    } else {
        ending = name_ + " failed with exit code " + std::to_string(code);
    }
    return false;
}

void ChildProcess::terminate() {
    if (running()) {
        TerminateProcess(handles_->process, 1);
    }
}

bool ChildProcess::running() const {
    return handles_ && handles_->process != nullptr;
}

ChildProcess::~ChildProcess() {
    if (running() || (handles_ && handles_->input != nullptr)) {
        terminate();
        std::string ignored;
        wait(ignored);
    }
}

std::string findProgram(const std::string& name) {
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    std::wstring file = widen(name);
    const size_t dot = file.find_last_of(L'.');
    const size_t separator = file.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) {
        file += L".exe";
    }
    size_t from = 0;
    while (from <= path.size()) {
        size_t to = path.find(L';', from);
        if (to == std::wstring::npos) {
            to = path.size();
        }
        std::wstring folder = path.substr(from, to - from);
        from = to + 1;
        // A folder may be quoted in PATH; an empty entry names nothing.
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        if (folder.empty()) {
            continue;
        }
        if (folder.back() != L'\\' && folder.back() != L'/') {
            folder += L'\\';
        }
        if (isFile(folder + file)) {
            return narrow(folder + file);
        }
    }
    return {};
}

std::string programMissing(const std::string& name) {
    return name + ".exe was not found on PATH (install " + name +
           " and add the folder that holds " + name + ".exe to PATH)";
}

}  // namespace platform
