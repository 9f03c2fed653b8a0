// Makes a running program die of a fatal error, as a crash inside it would: starts a thread in
// it at address 1, whose first instruction is an access violation that nothing handles.
//   crash_process.exe IMAGE-NAME     e.g. crash_process.exe quillarven.exe
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

namespace {

DWORD processNamed(const char* image) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
         more = Process32Next(snapshot, &entry)) {
        if (_stricmp(entry.szExeFile, image) == 0) {
            found = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_process IMAGE-NAME\n");
        return 2;
    }
    const DWORD id = processNamed(argv[1]);
    const HANDLE process = id != 0 ? OpenProcess(PROCESS_ALL_ACCESS, FALSE, id) : nullptr;
    if (process == nullptr) {
        std::fprintf(stderr, "crash_process: no process %s\n", argv[1]);
        return 1;
    }
    const auto invalid = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<uintptr_t>(1));
    const HANDLE thread = CreateRemoteThread(process, nullptr, 0, invalid, nullptr, 0, nullptr);
    if (thread == nullptr) {
        std::fprintf(stderr, "crash_process: cannot start a thread (error %lu)\n",
                     GetLastError());
        return 1;
    }
    CloseHandle(thread);
    CloseHandle(process);
    return 0;
}
