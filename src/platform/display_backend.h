#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/message_queue.h"

namespace platform {

// One way of obtaining a GL context; createGlWindow picks the backend for the requested mode.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual void swapBuffers() = 0;
    virtual void* getProcAddress(const char* name) = 0;
    virtual void drawableSize(int& width, int& height) = 0;
    virtual bool setSwapInterval(int interval) = 0;
    // The framebuffer that stands for the screen: 0, unless the backend draws off screen into
    // a framebuffer object of its own.
    virtual unsigned screenFramebuffer() const { return 0; }
};

// With a context current: whether the driver draws a framebuffer of the requested size (its
// largest viewport). When not, says so in `error` with the limit and marks the failure as a
// refused size.
bool driverDrawsSize(const DisplayRequest& request, void* (*getProcAddress)(const char*),
                     std::string& error);

// The backends of this system (CMake picks their folder): a window on the desktop or full
// screen, and an off-screen display for DisplayMode::Headless. Each returns null and sets
// `error` when any step fails, having released what it made.
std::unique_ptr<DisplayBackend> openWindowDisplay(const DisplayRequest& request,
                                                  std::string& error);
std::unique_ptr<DisplayBackend> openHeadlessDisplay(const DisplayRequest& request,
                                                    std::string& error);

// Appends what the window system delivered since the last call (nothing without a window).
void pumpWindowEvents(MessageQueue& queue);

}  // namespace platform
