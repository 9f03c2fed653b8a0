#include "app/command_line.h"

#include <charconv>
#include <cstring>

namespace {

bool parseNumber(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

bool parseTimes(const std::string& text, std::vector<uint32_t>& times) {
    size_t begin = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        uint32_t value = 0;
        if (!parseNumber(text.substr(begin, comma - begin), value)) {
            return false;
        }
        times.push_back(value);
        if (comma == std::string::npos) {
            return true;
        }
        begin = comma + 1;
    }
}

class Parser {
public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    ParsedCommandLine run() {
        Options options;
        bool rangeGiven = false;
        for (index_ = 1; index_ < argc_; ++index_) {
            const std::string option = argv_[index_];
            std::string value;
            if (option == "--help" || option == "-h") {
                options.action = Options::Action::Help;
                return {options, {}};
            } else if (option == "--version") {
                options.action = Options::Action::Version;
                return {options, {}};
            } else if (option == "--window") {
                options.window = true;
            } else if (option == "--frames" || option == "--wav") {
                if (!takeValue(option, value)) {
                    return fail();
                }
                if (options.action != Options::Action::Show) {
                    return fail("--frames and --wav are separate runs");
                }
                options.action =
                    option == "--frames" ? Options::Action::Frames : Options::Action::Wav;
                options.output = value;
            } else if (option == "--fps") {
                if (!takeNumber(option, options.fps)) {
                    return fail();
                }
                if (options.fps == 0 || options.fps > 1000) {
                    return fail("--fps must lie between 1 and 1000");
                }
            } else if (option == "--from" || option == "--to") {
                if (!takeNumber(option, option == "--from" ? options.fromMs : options.toMs)) {
                    return fail();
                }
                rangeGiven = true;
            } else if (option == "--at") {
                if (!takeValue(option, value) || !parseTimes(value, options.atMs)) {
                    return fail("--at needs milliseconds separated by commas");
                }
            } else {
                return fail("unknown option " + option);
            }
        }
        if (options.fromMs > options.toMs) {
            return fail("--from lies after --to");
        }
        if (!options.atMs.empty() && rangeGiven) {
            return fail("--at cannot be combined with --from or --to");
        }
        const bool framing = rangeGiven || !options.atMs.empty() || options.fps != 60;
        if (framing && options.action != Options::Action::Frames) {
            return fail("--fps, --from, --to and --at go with --frames");
        }
        return {options, {}};
    }

private:
    bool takeValue(const std::string& option, std::string& value) {
        if (index_ + 1 >= argc_) {
            error_ = option + " needs a value";
            return false;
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
            error_ = option + " needs a whole number, not '" + value + "'";
            return false;
        }
        return true;
    }

    ParsedCommandLine fail(std::string error = {}) {
        return {std::nullopt, error.empty() ? error_ : std::move(error)};
    }

    int argc_;
    const char* const* argv_;
    int index_ = 1;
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
           "  --window            play in a 640x480 window instead of full screen\n"
           "  --frames DIR        render the show headlessly into DIR as PNG files\n"
           "  --fps N             frames per second of --frames (1 to 1000, default 60)\n"
           "  --from MS --to MS   write only the frames whose time lies in [MS, MS]\n"
           "  --at MS[,MS...]     write, for each time, the first frame reaching it\n"
           "  --wav FILE          render the show's music (its first 94 s) to a WAV file\n"
           "  --help              show this text\n"
           "  --version           print the version\n";
}
