#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Runs a command line through the system's command interpreter (sh on POSIX, cmd.exe on
// Windows) and returns its exit code and everything it wrote on stdout and stderr together, as
// text: Windows' line ends arrive as "\n". The exit code is -1 when the command could not be run
// or was ended by a signal.
struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

ProgramResult runProgram(const std::string& commandLine);

// This process's id, to keep the scratch files of tests running side by side apart.
int processId();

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
                (name + "-" + std::to_string(processId()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
