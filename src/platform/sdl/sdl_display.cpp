#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/display_backend.h"
#include "platform/egl/gl_driver_preload.h"
#include "platform/mode_restore.h"

namespace platform {

namespace {

class SdlDisplay final : public DisplayBackend {
public:
    ~SdlDisplay() override {
        if (context_ != nullptr) {
            SDL_GL_MakeCurrent(window_, nullptr);
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);  // leaving full screen restores the desktop's mode
        }
        disarmModeRestore();
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const DisplayRequest& request, std::string& error) {
        if (!displayServerNamed()) {
            error = noDisplay;
            return false;
        }
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The driver loads beside SDL's start of the window system (its connection, input
        // method and session bus); the window's context needs it only after that.
        GlDriverPreload driver;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return fail(error, "cannot open the display");
        }
        driver.finish();
        if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) &&
            std::getenv("SDL_VIDEODRIVER") == nullptr) {
            error = noDisplay;
            return false;
        }
        setContextAttributes(request.colourBits);
        const bool fullscreen = request.mode == DisplayMode::Fullscreen;
        const bool desktop = request.mode == DisplayMode::FullscreenDesktop;
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                             (fullscreen ? SDL_WINDOW_FULLSCREEN : 0) |
                             (desktop ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window_ = SDL_CreateWindow("quillarven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   request.width, request.height, flags | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            return fail(error, "cannot create the window");
        }
        if (fullscreen && !changeDisplayMode(request, error)) {
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            return fail(error, "cannot create an OpenGL compatibility context");
        }
        if (SDL_GL_MakeCurrent(window_, context_) != 0) {
            return fail(error, "cannot make the OpenGL context current");
        }
        if (!driverDrawsSize(request, SDL_GL_GetProcAddress, error)) {
            return false;
        }
        if (fullscreen || desktop) {
            SDL_ShowCursor(SDL_DISABLE);
        }
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        return true;
    }

    void swapBuffers() override { SDL_GL_SwapWindow(window_); }
    void* getProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
    void drawableSize(int& width, int& height) override {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    bool setSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }

private:
    static constexpr const char* noDisplay =
        "no display (no X11 or Wayland server); --capture FILE renders the show to a video "
        "without one";

    // A person who names a video driver gets it; otherwise the show needs a window system.
    static bool displayServerNamed() {
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && *value != '\0') {
                return true;
            }
        }
        return false;
    }

    // Drivers that open no visible window at all.
    static bool isInvisibleDriver(const char* driver) {
        return driver != nullptr &&
               (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    }

    static bool fail(std::string& error, const char* what) {
        const std::string reason = SDL_GetError();
        error = std::string(what) + (reason.empty() ? "" : " (" + reason + ")");
        return false;
    }

    static void setContextAttributes(int colourBits) {
        const int channel = colourBits >= 24 ? 8 : 5;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }

    // The mode must be exactly the requested size at 32 bits per pixel; SDL would otherwise
    // settle for the closest mode, and the show has no fall-back.
    bool changeDisplayMode(const DisplayRequest& request, std::string& error) {
        SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, request.width, request.height, 0, nullptr};
        SDL_DisplayMode closest{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr ||
            closest.w != request.width || closest.h != request.height ||
            SDL_BITSPERPIXEL(closest.format) < 24) {
            const std::string mode = "the display offers no " + std::to_string(request.width) +
                                     "x" + std::to_string(request.height) +
                                     " mode at 32 bits per pixel; --fullscreen-desktop plays "
                                     "full screen in the desktop's mode, --window in a window";
            return fail(error, mode.c_str());
        }
        if (SDL_SetWindowDisplayMode(window_, &closest) != 0) {
            return fail(error, "cannot change the display mode");
        }
        SDL_DisplayMode desktop{};
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::strcmp(driver, "x11") == 0 &&
            SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
            armModeRestore(desktop.w, desktop.h);
        }
        return true;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace

std::unique_ptr<DisplayBackend> openWindowDisplay(const DisplayRequest& request,
                                                  std::string& error) {
    auto display = std::make_unique<SdlDisplay>();
    if (!display->open(request, error)) {
        return nullptr;
    }
    return display;
}

}  // namespace platform
