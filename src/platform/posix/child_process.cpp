#include "platform/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace platform {

struct ChildProcess::Handles {
    pid_t child = -1;
    int input = -1;
};

ChildProcess::ChildProcess() = default;

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& errorLog, std::string& error) {
    name_ = arguments.empty() ? program : arguments.front();
    handles_ = std::make_unique<Handles>();
    // Both ends close on exec: the child gets the read end as its standard input only.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "cannot start " + name_ + ": " + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        error = "cannot start " + name_ + ": " + std::strerror(spawned);
        return false;
    }
    handles_->child = child;
    handles_->input = pipeEnds[1];
    return true;
}

bool ChildProcess::write(const void* bytes, size_t size) {
    if (!handles_ || handles_->input < 0) {
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(handles_->input, at, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void ChildProcess::closeInput() {
    if (handles_ && handles_->input >= 0) {
        close(handles_->input);
        handles_->input = -1;
    }
}

bool ChildProcess::wait(std::string& ending) {
    ending.clear();
    closeInput();
    if (!running()) {
        return false;
    }
    int status = 0;
    while (waitpid(handles_->child, &status, 0) < 0 && errno == EINTR) {
    }
    handles_->child = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    if (WIFSIGNALED(status)) {
        ending = name_ + " was killed by signal " + std::to_string(WTERMSIG(status));
    } else {
        ending = name_ + " failed with exit status " + std::to_string(WEXITSTATUS(status));
    }
    return false;
}

void ChildProcess::terminate() {
    if (running()) {
        kill(handles_->child, SIGTERM);
    }
}

bool ChildProcess::running() const {
    return handles_ && handles_->child >= 0;
}

ChildProcess::~ChildProcess() {
    if (running() || (handles_ && handles_->input >= 0)) {
        terminate();
        std::string ignored;
        wait(ignored);
    }
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

std::string programMissing(const std::string& name) {
    return name + " is not installed (not found on PATH)";
}

}  // namespace platform
