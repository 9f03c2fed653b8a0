#include "platform/console.h"

#include <unistd.h>

namespace platform {

// A POSIX program inherits its terminal and streams as they are.
void attachConsole() {}

bool isTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

int finishConsole(int status) {
    return status;
}

}  // namespace platform
