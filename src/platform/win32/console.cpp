#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace platform {

namespace {

// Standard error of a program with no console and nowhere to write it: a temporary file,
// deleted when the process ends, read back by finishConsole for the message box.
HANDLE capturedErrors = INVALID_HANDLE_VALUE;
// The message box shows the end of what was written: the error, after any progress lines.
constexpr DWORD boxTextLimit = 4096;

// A handle that leads somewhere: a file, a pipe, a console or another device.
bool leadsSomewhere(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode = 0;
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetConsoleMode(handle, &mode);
}

bool streamLeadsSomewhere(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    return descriptor >= 0 && leadsSomewhere(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

// Puts `handle` under the stream's standard descriptor. A GUI program's streams that lead nowhere
// may have no descriptor at all (Wine's C runtime marks them -2, and then freopen refuses them):
// such a stream takes the standard one.
bool redirect(std::FILE* stream, int standardDescriptor, HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor < 0) {
        CloseHandle(handle);
        return false;
    }
    const bool moved = _dup2(descriptor, standardDescriptor) == 0;
    _close(descriptor);
    if (moved && _fileno(stream) < 0) {
        stream->_file = standardDescriptor;
    }
    return moved;
}

HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

void reopenOnConsole(std::FILE* stream, int standardDescriptor, DWORD standardHandle) {
    const bool input = standardDescriptor == 0;
    if (redirect(stream, standardDescriptor, openConsole(input ? L"CONIN$" : L"CONOUT$"),
                 input ? _O_RDONLY : _O_WRONLY)) {
        SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(standardDescriptor)));
    }
}

void enableControlSequences(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0) {
        return;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

void captureErrors() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"qv", 0, path) == 0) {
        return;
    }
    const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(path);
        return;
    }
    HANDLE writer = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &writer, 0, FALSE,
                         DUPLICATE_SAME_ACCESS) ||
        !redirect(stderr, 2, writer, _O_WRONLY | _O_BINARY)) {
        CloseHandle(file);
        return;
    }
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    capturedErrors = file;
}

std::string capturedText() {
    std::fflush(stderr);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(capturedErrors, &size)) {
        return {};
    }
    const LONGLONG start = size.QuadPart > boxTextLimit ? size.QuadPart - boxTextLimit : 0;
    LARGE_INTEGER position{};
    position.QuadPart = start;
    std::string text(static_cast<size_t>(size.QuadPart - start), '\0');
    DWORD read = 0;
    if (!SetFilePointerEx(capturedErrors, position, nullptr, FILE_BEGIN) ||
        !ReadFile(capturedErrors, text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) {
        return {};
    }
    text.resize(read);
    if (start > 0 && text.find('\n') != std::string::npos) {
        text.erase(0, text.find('\n') + 1);
    }
    return text;
}

std::string programName() {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH + 1);
    std::string name(path, length);
    name.erase(0, name.find_last_of("\\/") + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) {
        name.resize(name.size() - 4);
    }
    return name;
}

}  // namespace

void attachConsole() {
    const bool outputs[] = {streamLeadsSomewhere(stdin), streamLeadsSomewhere(stdout),
                            streamLeadsSomewhere(stderr)};
    // A console program has its console already; a GUI program takes its starter's, if any.
    if (GetConsoleWindow() != nullptr || AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!outputs[0]) {
            reopenOnConsole(stdin, 0, STD_INPUT_HANDLE);
        }
        if (!outputs[1]) {
            reopenOnConsole(stdout, 1, STD_OUTPUT_HANDLE);
        }
        if (!outputs[2]) {
            reopenOnConsole(stderr, 2, STD_ERROR_HANDLE);
        }
        enableControlSequences(stdout);
        enableControlSequences(stderr);
    } else if (!outputs[2]) {
        captureErrors();
    }
}

bool isTerminal(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    DWORD mode = 0;
    return descriptor >= 0 &&
           GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &mode) &&
           (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int finishConsole(int status) {
    if (status != 0 && capturedErrors != INVALID_HANDLE_VALUE) {
        const std::string text = capturedText();
        if (!text.empty()) {
            MessageBoxA(nullptr, text.c_str(), programName().c_str(), MB_OK | MB_ICONERROR);
        }
    }
    return status;
}

}  // namespace platform
