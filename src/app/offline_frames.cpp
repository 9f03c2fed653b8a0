#include "app/offline_frames.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame_selection.h"
#include "app/png_file.h"
#include "app/show_setup.h"
#include "gfx/gl.h"
#include "gfx/screen.h"

namespace {

// The framebuffer's rows come bottom first; PNG wants the top row first.
std::vector<uint8_t> readFrame(int width, int height) {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        std::copy_n(bottomUp.data() + (height - 1 - row) * stride, stride,
                    topDown.data() + row * stride);
    }
    // The picture is opaque whatever the effects left in the alpha channel.
    for (size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    return topDown;
}

std::string frameName(uint64_t frame, uint32_t timeMs) {
    char name[64];
    std::snprintf(name, sizeof name, "frame-%06llu-%06ums.png",
                  static_cast<unsigned long long>(frame), timeMs);
    return name;
}

bool prepareFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code || !std::filesystem::is_directory(folder)) {
        error = folder.string() + ": " + (code ? code.message() : "not a folder");
        return false;
    }
    return true;
}

}  // namespace

int renderFrames(const Options& options) {
    std::string error;
    if (!prepareFolder(options.output, error)) {
        std::fprintf(stderr, "quillarven: %s\n", error.c_str());
        return 1;
    }
    ShowState show;
    if (!setUpShow(platform::DisplayMode::Headless, show, error)) {
        std::fprintf(stderr, "quillarven: %s\n", error.c_str());
        return 1;
    }
    FrameSelection selection = options.atMs.empty()
                                   ? FrameSelection::range(options.fromMs, options.toMs)
                                   : FrameSelection::firstReaching(options.atMs);
    platform::ManualClock clock(options.fps);
    platform::MessageQueue queue(platform::pumpPlatformEvents);
    platform::catchCloseSignals();

    bool finished = false;
    bool failed = false;
    uint64_t frame = 0;
    FrameLoop* running = nullptr;
    FrameLoop loop(
        queue, clock, showFrame(show, [&](uint32_t timeMs) {
            if (selection.take(timeMs)) {
                const std::string path =
                    (std::filesystem::path(options.output) / frameName(frame, timeMs)).string();
                if (!writePng(path, screenWidth, screenHeight, readFrame(screenWidth, screenHeight),
                              error)) {
                    failed = true;
                    running->requestQuit();
                }
            }
            platform::swapBuffers();
            ++frame;
            clock.advance(1);
            const uint32_t next = FrameLoop::elapsedMs(0, clock.counter(), clock.frequency());
            if (selection.done(next) || timeMs > FrameLoop::showLengthMs) {
                finished = true;
                running->requestQuit();
            }
        }));
    running = &loop;
    loop.run();

    if (failed) {
        std::fprintf(stderr, "quillarven: %s\n", error.c_str());
        return 1;
    }
    if (!finished) {
        std::fprintf(stderr, "quillarven: interrupted; the frames written so far are complete\n");
        return 1;
    }
    return 0;
}
