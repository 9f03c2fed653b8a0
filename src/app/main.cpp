#include <cstdio>

#include "app/capture.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/live_show.h"
#include "app/offline_frames.h"
#include "app/show_music.h"
#include "platform/console.h"
#include "platform/signals.h"

namespace {

int run(int argc, char** argv) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (!parsed.options) {
        return failUsage(parsed.error);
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
            return captureVideo(options);
        case Options::Action::Wav:
            return writeShowWav(options.output, options.quiet);
        case Options::Action::Show:
            break;
    }
    return playLiveShow(options);
}

}  // namespace

int main(int argc, char** argv) {
    platform::attachConsole();
    // From the start, so that a close request during the generation ends the run cleanly
    // through the message queue instead of killing the process.
    platform::installSignalHandlers();
    return platform::finishConsole(run(argc, argv));
}
