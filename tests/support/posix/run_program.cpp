#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

ProgramResult runProgram(const std::string& commandLine) {
    ProgramResult result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer;
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

int processId() {
    return static_cast<int>(::getpid());
}
