// A stand-in for ffmpeg.exe in the child-process tests:
//   ffmpeg.exe RECORD EXIT_CODE READ_LIMIT [ARGUMENTS...]
// reads its standard input to the end (or READ_LIMIT bytes, when not -1), says "complaint" on
// its standard error, writes to RECORD how many bytes it read, their FNV-1a hash and each
// argument after READ_LIMIT as "length text" lines (UTF-8), then exits with EXIT_CODE.
// When the environment's QV_STAND_IN_RECORD names a file, it stands in for ffmpeg under the
// show's own command line: every argument is recorded there, the input read to its end, and
// the exit code is 0.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* showRecord = _wgetenv(L"QV_STAND_IN_RECORD");
    if (showRecord == nullptr && argc < 4) {
        return 100;
    }
    const wchar_t* recordPath = showRecord != nullptr ? showRecord : argv[1];
    const unsigned long exitCode = showRecord != nullptr ? 0 : std::wcstoul(argv[2], nullptr, 0);
    const long long limit = showRecord != nullptr ? -1 : std::wcstoll(argv[3], nullptr, 10);
    const int firstRecorded = showRecord != nullptr ? 1 : 4;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    uint64_t count = 0;
    uint64_t hash = 14695981039346656037ull;
    static char buffer[65536];
    for (;;) {
        DWORD want = sizeof buffer;
        if (limit >= 0 && static_cast<uint64_t>(limit) - count < want) {
            want = static_cast<DWORD>(static_cast<uint64_t>(limit) - count);
        }
        DWORD got = 0;
        if (want == 0 || !ReadFile(input, buffer, want, &got, nullptr) || got == 0) {
            break;
        }
        for (DWORD i = 0; i < got; ++i) {
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
        }
        count += got;
    }
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), "complaint\n", 10, &written, nullptr);
    std::FILE* record = _wfopen(recordPath, L"wb");
    if (record == nullptr) {
        return 101;
    }
    std::fprintf(record, "%llu %llu\n", static_cast<unsigned long long>(count),
                 static_cast<unsigned long long>(hash));
    for (int i = firstRecorded; i < argc; ++i) {
        const std::string argument = utf8(argv[i]);
        std::fprintf(record, "%zu %s\n", argument.size(), argument.c_str());
    }
    std::fclose(record);
    return static_cast<int>(exitCode);
}
