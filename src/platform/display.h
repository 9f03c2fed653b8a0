#pragma once

#include <string>

namespace platform {

enum class DisplayMode {
    Fullscreen,  // a real display-mode change to the requested size; no fall-back to a window
    Window,      // a window of the requested size on the desktop
    FullscreenDesktop,  // full screen in the desktop's current mode
    Headless,           // an off-screen EGL pbuffer of the requested size as framebuffer 0
};

struct DisplayRequest {
    int width = 640;
    int height = 480;
    int colourBits = 32;
    DisplayMode mode = DisplayMode::Fullscreen;
};

// Opens the display with a current GL compatibility context: double-buffered RGBA with at
// least one alpha bit, 24-bit depth and 8-bit stencil. On failure everything made so far is
// released and displayError() says what failed.
bool createGlWindow(const DisplayRequest& request);
void destroyGlWindow();
void swapBuffers();
// The size of framebuffer 0 in pixels.
void drawableSize(int& width, int& height);
// Asks the driver for a swap interval (0 off, 1 on); false when it refuses.
bool setSwapInterval(int interval);
void* getProcAddress(const char* name);
// The framebuffer the show draws to as its screen and reads its frames from: 0, or the
// framebuffer object that an off-screen display draws into instead.
unsigned screenFramebuffer();
const std::string& displayError();
// Whether the last createGlWindow failed because the driver cannot draw the requested size.
bool displayRefusedSize();

}  // namespace platform
