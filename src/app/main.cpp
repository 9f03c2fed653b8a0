#include <cstdio>

#include "app/command_line.h"
#include "app/live_show.h"
#include "app/offline_frames.h"

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "quillarven: %s\n%s", parsed.error.c_str(), usageText());
        return 2;
    }
    const Options& options = *parsed.options;
    switch (options.action) {
        case Options::Action::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case Options::Action::Version:
            std::printf("quillarven %s\n", QUILLARVEN_VERSION);
            return 0;
        case Options::Action::Frames:
            return renderFrames(options);
        case Options::Action::Capture:
        case Options::Action::Wav:
            std::fprintf(stderr, "quillarven: this build cannot render music yet\n");
            return 1;
        case Options::Action::Show:
            break;
    }
    return playLiveShow(options);
}
