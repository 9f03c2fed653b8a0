#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// What the person asked for on the command line. Without options the show plays full screen.
struct Options {
    enum class Action { Show, Frames, Wav, Help, Version };

    Action action = Action::Show;
    bool window = false;
    std::string output;  // the folder of --frames, the file of --wav
    uint32_t fps = 60;
    uint32_t fromMs = 0;
    uint32_t toMs = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> atMs;  // --at: the first frame reaching each time
};

struct ParsedCommandLine {
    std::optional<Options> options;  // empty on bad usage
    std::string error;               // what was wrong, for the usage message
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);
const char* usageText();
