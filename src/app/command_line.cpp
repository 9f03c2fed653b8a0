#include "app/command_line.h"

#include <charconv>

namespace {

using Action = Options::Action;

bool parseNumber(std::string_view text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

bool parseTimes(std::string_view text, std::vector<uint32_t>& times) {
    while (true) {
        const size_t comma = text.find(',');
        uint32_t value = 0;
        if (!parseNumber(text.substr(0, comma), value)) {
            return false;
        }
        times.push_back(value);
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

// WxH with both sides between 16 and 8192 pixels.
bool parseSize(std::string_view text, PictureSize& size) {
    const size_t x = text.find('x');
    uint32_t width = 0;
    uint32_t height = 0;
    if (x == std::string_view::npos || !parseNumber(text.substr(0, x), width) ||
        !parseNumber(text.substr(x + 1), height)) {
        return false;
    }
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
        return false;
    }
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

class Parser {
public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    ParsedCommandLine run() {
        for (index_ = 1; index_ < argc_; ++index_) {
            const std::string option = argv_[index_];
            if (option == "--help" || option == "-h") {
                options_.action = Action::Help;
                return {options_, {}};
            }
            if (option == "--version") {
                options_.action = Action::Version;
                return {options_, {}};
            }
            if (!takeOption(option)) {
                return {std::nullopt, error_};
            }
        }
        if (!consistent()) {
            return {std::nullopt, error_};
        }
        return {options_, {}};
    }

private:
    bool takeOption(const std::string& option) {
        if (option == "--frames") {
            return takeAction(option, Action::Frames);
        }
        if (option == "--capture") {
            return takeAction(option, Action::Capture);
        }
        if (option == "--wav") {
            return takeAction(option, Action::Wav);
        }
        if (option == "--window") {
            given(option);
            options_.screen = Options::Screen::Window;
            // The size is optional: taken only when the next argument reads as one.
            if (index_ + 1 < argc_ && parseSize(argv_[index_ + 1], options_.windowSize)) {
                ++index_;
            }
            return true;
        }
        if (option == "--fullscreen-desktop") {
            given(option);
            options_.screen = Options::Screen::FullscreenDesktop;
            return true;
        }
        if (option == "--mute" || option == "--stats") {
            given(option);
            (option == "--mute" ? options_.mute : options_.stats) = true;
            return true;
        }
        if (option == "--vsync") {
            std::string value;
            if (!takeValue(option, value) || (value != "on" && value != "off")) {
                return failWith("--vsync takes on or off");
            }
            options_.vsync = value == "on" ? Options::Vsync::On : Options::Vsync::Off;
            return true;
        }
        if (option == "--size") {
            std::string value;
            if (!takeValue(option, value) || !parseSize(value, options_.size)) {
                return failWith("--size takes WIDTHxHEIGHT, each 16 to 8192 pixels");
            }
            return true;
        }
        if (option == "--fps") {
            if (!takeNumber(option, options_.fps)) {
                return false;
            }
            if (options_.fps == 0 || options_.fps > 1000) {
                return failWith("--fps must lie between 1 and 1000");
            }
            return true;
        }
        if (option == "--from" || option == "--to") {
            return takeNumber(option, option == "--from" ? options_.fromMs : options_.toMs);
        }
        if (option == "--at") {
            std::string value;
            if (!takeValue(option, value) || !parseTimes(value, options_.atMs)) {
                return failWith("--at takes milliseconds separated by commas");
            }
            return true;
        }
        return failWith("unknown option " + option);
    }

    // Each option belongs to some actions only.
    bool consistent() {
        const Action action = options_.action;
        const bool playing = action == Action::Show;
        const bool rendering = action == Action::Frames || action == Action::Capture;
        struct Rule {
            const char* option;
            bool allowed;
            const char* where;
        };
        for (const Rule& rule : {
                 Rule{"--window", playing, "when playing on the display"},
                 Rule{"--fullscreen-desktop", playing, "when playing on the display"},
                 Rule{"--vsync", playing, "when playing on the display"},
                 Rule{"--mute", playing, "when playing on the display"},
                 Rule{"--stats", playing || rendering, "with the show, --frames or --capture"},
                 Rule{"--size", rendering, "with --frames or --capture"},
                 Rule{"--fps", rendering, "with --frames or --capture"},
                 Rule{"--from", rendering, "with --frames or --capture"},
                 Rule{"--to", rendering, "with --frames or --capture"},
                 Rule{"--at", action == Action::Frames, "with --frames"},
             }) {
            if (seen(rule.option) && !rule.allowed) {
                return failWith(std::string(rule.option) + " goes only " + rule.where);
            }
        }
        if (seen("--window") && seen("--fullscreen-desktop")) {
            return failWith("--window and --fullscreen-desktop exclude each other");
        }
        if (options_.fromMs > options_.toMs) {
            return failWith("--from lies after --to");
        }
        if (seen("--at") && (seen("--from") || seen("--to"))) {
            return failWith("--at cannot be combined with --from or --to");
        }
        return true;
    }

    bool takeAction(const std::string& option, Action action) {
        if (options_.action != Action::Show) {
            return failWith("--frames, --capture and --wav are separate runs");
        }
        options_.action = action;
        return takeValue(option, options_.output);
    }

    bool takeValue(const std::string& option, std::string& value) {
        given(option);
        if (index_ + 1 >= argc_) {
            return failWith(option + " needs a value");
        }
        value = argv_[++index_];
        return true;
    }

    bool takeNumber(const std::string& option, uint32_t& number) {
        std::string value;
        if (!takeValue(option, value)) {
            return false;
        }
        if (!parseNumber(value, number)) {
            return failWith(option + " takes a whole number, not '" + value + "'");
        }
        return true;
    }

    void given(const std::string& option) { given_.push_back(option); }
    bool seen(const std::string& option) const {
        for (const std::string& g : given_) {
            if (g == option) {
                return true;
            }
        }
        return false;
    }

    bool failWith(std::string error) {
        error_ = std::move(error);
        return false;
    }

    int argc_;
    const char* const* argv_;
    int index_ = 1;
    Options options_;
    std::vector<std::string> given_;
    std::string error_;
};

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    return Parser(argc, argv).run();
}

const char* usageText() {
    return "usage: quillarven [options]\n"
           "Plays the show full screen at 640x480 with its music for 94 seconds.\n"
           "Escape ends it at once, any other key a moment later.\n"
           "\n"
           "Playing:\n"
           "  --window [WxH]        play in a window (default 640x480) instead of full screen\n"
           "  --fullscreen-desktop  full screen in the desktop's own mode, picture centred\n"
           "  --vsync on|off        request that swaps wait for the display, or not\n"
           "  --mute                play without opening an audio device\n"
           "  --stats               print start-up time and frame times per scene at exit\n"
           "\n"
           "Rendering without a display:\n"
           "  --capture FILE        render the show with its music to a video (.mp4 .mov .mkv\n"
           "                        .webm) through ffmpeg\n"
           "  --frames DIR          render the show into DIR as PNG files\n"
           "  --wav FILE            render the show's music (its first 94 s) to a WAV file\n"
           "  --size WxH            picture size of --capture and --frames (default 640x480;\n"
           "                        other shapes than 4:3 get black bars)\n"
           "  --fps N               frames per second (1 to 1000, default 60)\n"
           "  --from MS --to MS     only the frames whose time lies in [MS, MS]\n"
           "  --at MS[,MS...]       --frames: for each time, the first frame reaching it\n"
           "\n"
           "  --help                show this text\n"
           "  --version             print the version\n";
}
