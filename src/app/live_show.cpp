#include "app/live_show.h"

#include <cstdio>
#include <string>

#include "app/show_setup.h"

int playLiveShow(const Options& options) {
    ShowState show;
    std::string error;
    const auto mode =
        options.window ? platform::DisplayMode::Window : platform::DisplayMode::Fullscreen;
    if (!setUpShow(mode, show, error)) {
        std::fprintf(stderr, "quillarven: %s\n", error.c_str());
        return 1;
    }
    platform::PerformanceClock clock;
    platform::MessageQueue queue(platform::pumpPlatformEvents);
    platform::catchCloseSignals();
    FrameLoop loop(queue, clock, showFrame(show, [](uint32_t) { platform::swapBuffers(); }));
    loop.run();
    return 0;
}
