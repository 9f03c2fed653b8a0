#include "platform/display.h"

#include "platform/display_backend.h"

namespace platform {

namespace {
// Closed by destroyGlWindow only, never at exit: an exit() from inside the X library, after its
// server went away, would otherwise call into it again and wait for the dead server forever.
DisplayBackend* active = nullptr;
std::string lastError;
bool sizeRefused = false;
constexpr unsigned glMaxViewportDims = 0x0D3A;
}  // namespace

bool driverDrawsSize(const DisplayRequest& request, void* (*getProcAddress)(const char*),
                     std::string& error) {
    using GetIntegerv = void (*)(unsigned, int*);
    const auto getIntegerv = reinterpret_cast<GetIntegerv>(getProcAddress("glGetIntegerv"));
    int largest[2] = {0, 0};
    if (getIntegerv != nullptr) {
        getIntegerv(glMaxViewportDims, largest);
    }
    if (largest[0] <= 0 || (request.width <= largest[0] && request.height <= largest[1])) {
        return true;
    }
    error = "the driver draws at most " + std::to_string(largest[0]) + "x" +
            std::to_string(largest[1]) + " pixels";
    sizeRefused = true;
    return false;
}

bool createGlWindow(const DisplayRequest& request) {
    destroyGlWindow();
    lastError.clear();
    sizeRefused = false;
    active = (request.mode == DisplayMode::Headless ? openHeadlessDisplay(request, lastError)
                                                    : openWindowDisplay(request, lastError))
                 .release();
    return active != nullptr;
}

void destroyGlWindow() {
    delete active;
    active = nullptr;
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

unsigned screenFramebuffer() {
    return active ? active->screenFramebuffer() : 0;
}

const std::string& displayError() {
    return lastError;
}

bool displayRefusedSize() {
    return sizeRefused;
}

}  // namespace platform
