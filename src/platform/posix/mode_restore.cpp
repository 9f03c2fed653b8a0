#include "platform/mode_restore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/signals.h"

extern char** environ;

namespace platform {

namespace {

// Filled before the hook is armed; read only by the hook.
char programPath[4096];
char sizeArgument[32];
char programName[] = "xrandr";
char sizeFlag[] = "-s";
char* restoreArguments[] = {programName, sizeFlag, sizeArgument, nullptr};

void restoreDesktopMode() {
    const pid_t child = _Fork();
    if (child == 0) {
        execve(programPath, restoreArguments, environ);
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool findOnPath(const char* name, char* found, size_t size) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0 && candidate.size() < size) {
            std::memcpy(found, candidate.c_str(), candidate.size() + 1);
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

void armModeRestore(int desktopWidth, int desktopHeight) {
    if (!findOnPath(programName, programPath, sizeof programPath)) {
        return;
    }
    std::snprintf(sizeArgument, sizeof sizeArgument, "%dx%d", desktopWidth, desktopHeight);
    setFatalSignalHook(restoreDesktopMode);
}

void disarmModeRestore() {
    setFatalSignalHook(nullptr);
}

}  // namespace platform
