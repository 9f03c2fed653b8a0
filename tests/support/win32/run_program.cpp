#include "support/run_program.h"

#include <process.h>

#include <array>
#include <cstdio>

ProgramResult runProgram(const std::string& commandLine) {
    ProgramResult result;
    // _popen hands the line to "cmd.exe /c", which drops the line's first and last quotes when
    // it holds more than two: one more pair around the whole keeps a quoted program name whole.
    // Text mode turns the child's "\r\n" into "\n".
    FILE* pipe = _popen(("\"" + commandLine + " 2>&1\"").c_str(), "rt");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer;
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), got);
    }
    result.exitCode = _pclose(pipe);
    return result;
}

int processId() {
    return _getpid();
}
