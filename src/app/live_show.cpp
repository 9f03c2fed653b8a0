#include "app/live_show.h"

#include <cstdio>
#include <string>

#include "app/exit_status.h"
#include "app/frame_pacer.h"
#include "app/frame_stats.h"
#include "app/show_music.h"
#include "app/show_setup.h"
#include "music/player.h"
#include "platform/system_audio_device.h"

namespace {

platform::DisplayRequest displayFor(const Options& options) {
    switch (options.screen) {
        case Options::Screen::Window:
            return {options.windowSize.width, options.windowSize.height, 32,
                    platform::DisplayMode::Window};
        case Options::Screen::FullscreenDesktop:
            return {640, 480, 32, platform::DisplayMode::FullscreenDesktop};
        case Options::Screen::Fullscreen:
            break;
    }
    return {640, 480, 32, platform::DisplayMode::Fullscreen};
}

}  // namespace

int playLiveShow(const Options& options) {
    // Destroyed after the window is closed: when no device opened, this takes SDL's audio down,
    // which can wait 0.1 s for SDL's device watch thread, and the window need not stay for it.
    const auto device = platform::makeSystemAudioDevice();
    // Every return from here closes the window, giving the desktop its mode back.
    const struct WindowCloser {
        ~WindowCloser() { platform::destroyGlWindow(); }
    } closeWindow;
    ShowState show;
    show.reduceFlashes = options.reduceFlashes;
    std::string error;
    if (!setUpShow(displayFor(options), show, error)) {
        return failSetUp(error, "--window", options.windowSize);
    }
    if (options.vsync != Options::Vsync::Unrequested &&
        !platform::setSwapInterval(options.vsync == Options::Vsync::On ? 1 : 0)) {
        std::fprintf(stderr, "quillarven: warning: the driver refused the swap interval\n");
    }
    // The song starts just before the clock's zero; without a device the show runs silent on
    // the same clock.
    Module* song = loadShowSong(error);
    if (song == nullptr) {
        std::fprintf(stderr, "quillarven: warning: %s; the show runs silent\n", error.c_str());
    }
    if (song != nullptr && !options.mute && !playSong(song, device.get())) {
        std::fprintf(stderr, "quillarven: warning: no audio device; the show runs silent\n");
    }
    platform::PerformanceClock clock;
    platform::MessageQueue queue(platform::pumpPlatformEvents);
    FrameStats stats;
    FramePacer pacer(clock, options.maxFps, sleepFor(clock.frequency()));
    FrameLoop loop(queue, clock, showFrame(show, [&](uint32_t timeMs) {
                       platform::swapBuffers();
                       stats.frameEnded(timeMs);
                       // Before the pacer's sleep, which then takes the building's time off.
                       show.deferred.afterLiveFrame();
                       pacer.frameEnded();
                   }));
    stats.setStartupMarks(show.windowReadySeconds, show.generationDoneSeconds, show.waitedSeconds);
    stats.loopStarted();
    loop.run();
    releaseSong(song);
    if (options.stats) {
        stats.setDeferredBuilding(show.deferred.summary());
        stats.print(stdout);
    }
    return signalExitCode();
}
