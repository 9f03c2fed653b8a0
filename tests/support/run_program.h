#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Runs a shell command line and returns its exit code and everything it wrote on stdout and
// stderr together.
struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

inline ProgramResult runProgram(const std::string& commandLine) {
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

// A built program of the project, found through the build folder CTest passes in.
inline std::string builtProgram(const char* name) {
    const char* binary = std::getenv("QV_BINARY_DIR");
    return (std::filesystem::path(binary != nullptr ? binary : ".") / name).string();
}

// A fresh empty folder under the system's temporary folder, removed when the test ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
