#pragma once

namespace platform {

// Standard input switched to single keys without echo while the object lives, when it is a
// terminal (a console on Windows) and, on POSIX, the process runs in its foreground; there it
// is switched again when the process continues in the foreground after being stopped. Restored
// when the object goes and also when a fatal signal or error ends the process. Ctrl+C still
// raises the interrupt (SIGINT, or the console's Ctrl+C event).
class RawTerminal {
public:
    enum class Key { none, quit, other };

    RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    ~RawTerminal();

    bool active() const { return active_; }
    // Waits up to timeoutMs for a key: q, Q and Escape quit. An Escape that begins a longer
    // sequence (an arrow key, say) is another key. Without a terminal it only waits.
    Key waitForKey(int timeoutMs);

private:
    bool active_ = false;
};

}  // namespace platform
