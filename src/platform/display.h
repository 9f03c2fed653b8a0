#pragma once

#include <string>

namespace platform {

enum class DisplayMode {
    Fullscreen,  // a real display-mode change to the requested size; no fall-back to a window
    Window,      // a window of the requested size on the desktop
    Headless,    // an off-screen EGL pbuffer of the requested size as framebuffer 0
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
void* getProcAddress(const char* name);
const std::string& displayError();

}  // namespace platform
