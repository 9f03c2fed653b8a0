#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A program run beside this one: its standard input is a pipe this process writes, its
// standard error goes to a file and its standard output is this process's own. Writes to a
// child that has stopped reading fail instead of ending this process (on POSIX, SIGPIPE is
// ignored by installSignalHandlers).
class ChildProcess {
public:
    ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Terminates a child that is still running and waits for it.
    ~ChildProcess();

    // Starts `program` (a path) with `arguments`, the first being the name it is known by
    // (which also names it in the messages); `errorLog` is created or emptied for its standard
    // error. False with the reason in `error`.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& errorLog, std::string& error);
    // Writes all the bytes to the child's standard input; false when it stopped reading.
    bool write(const void* bytes, size_t size);
    // Closes the child's standard input, which tells it the input has ended.
    void closeInput();
    // Closes the input and waits for the child to end: true when it ended with success;
    // otherwise false, with how it ended in `ending` ("ffmpeg failed with exit status 1"),
    // or an empty `ending` when no child was running.
    bool wait(std::string& ending);
    // Ends the child at once (it is still to be waited for).
    void terminate();
    bool running() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string name_;
};

// The file that running `name` from PATH would start, or empty when there is none.
std::string findProgram(const std::string& name);
// Why `name` cannot be run when findProgram finds nothing, and what to install:
// "ffmpeg is not installed (not found on PATH)".
std::string programMissing(const std::string& name);

}  // namespace platform
