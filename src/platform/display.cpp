#include "platform/display.h"

#include "platform/display_backend.h"

namespace platform {

namespace {
std::unique_ptr<DisplayBackend> active;
std::string lastError;
}  // namespace

bool createGlWindow(const DisplayRequest& request) {
    destroyGlWindow();
    lastError.clear();
    active = request.mode == DisplayMode::Headless ? openHeadlessDisplay(request, lastError)
                                                   : openSdlDisplay(request, lastError);
    return active != nullptr;
}

void destroyGlWindow() {
    active.reset();
}

void swapBuffers() {
    if (active) {
        active->swapBuffers();
    }
}

void drawableSize(int& width, int& height) {
    width = 0;
    height = 0;
    if (active) {
        active->drawableSize(width, height);
    }
}

bool setSwapInterval(int interval) {
    return active && active->setSwapInterval(interval);
}

void* getProcAddress(const char* name) {
    return active ? active->getProcAddress(name) : nullptr;
}

const std::string& displayError() {
    return lastError;
}

}  // namespace platform
