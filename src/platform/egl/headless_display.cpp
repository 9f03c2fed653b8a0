#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "platform/display_backend.h"

namespace platform {

namespace {

// Mesa's surfaceless platform: no window system at all; a pbuffer of the requested size is
// the default framebuffer.
class HeadlessDisplay final : public DisplayBackend {
public:
    ~HeadlessDisplay() override {
        if (display_ == EGL_NO_DISPLAY) {
            return;
        }
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) {
            eglDestroyContext(display_, context_);
        }
        if (surface_ != EGL_NO_SURFACE) {
            eglDestroySurface(display_, surface_);
        }
        // The display itself stays initialised until the process ends: terminating it unloads
        // the driver, whose remaining allocations would then look leaked to a leak checker.
        // A later createGlWindow initialises the same display again, which EGL allows.
    }

    bool open(const DisplayRequest& request, std::string& error) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            return fail(error, "EGL has no platform displays");
        }
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            display_ = EGL_NO_DISPLAY;
            return fail(error, "cannot open the headless EGL display");
        }
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_DEPTH_SIZE,
                                           24,
                                           EGL_STENCIL_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        if (!eglChooseConfig(display_, configAttributes, &config, 1, &configs) || configs < 1) {
            return fail(error, "no RGBA8 pbuffer configuration with depth 24 and stencil 8");
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                            EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        if (!eglBindAPI(EGL_OPENGL_API) ||
            (context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes)) ==
                EGL_NO_CONTEXT) {
            return fail(error, "cannot create an OpenGL compatibility context");
        }
        // The driver's limit is asked for without a surface, before allocating the pbuffer.
        if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            return fail(error, "cannot make the OpenGL context current");
        }
        if (!driverDrawsSize(request, getProcAddressOf, error)) {
            return false;
        }
        const EGLint surfaceAttributes[] = {EGL_WIDTH, request.width, EGL_HEIGHT, request.height,
                                            EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config, surfaceAttributes);
        width_ = request.width;
        height_ = request.height;
        if (surface_ == EGL_NO_SURFACE) {
            return fail(error, "cannot create the pbuffer");
        }
        if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
            return fail(error, "cannot make the OpenGL context current");
        }
        return true;
    }

    void swapBuffers() override { eglSwapBuffers(display_, surface_); }
    void* getProcAddress(const char* name) override { return getProcAddressOf(name); }
    void drawableSize(int& width, int& height) override {
        width = width_;
        height = height_;
    }
    bool setSwapInterval(int interval) override {
        return eglSwapInterval(display_, interval) == EGL_TRUE;
    }

private:
    static void* getProcAddressOf(const char* name) {
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    }
    static bool fail(std::string& error, const char* what) {
        error = std::string(what) + " (EGL error 0x" + hex(eglGetError()) + ")";
        return false;
    }
    static std::string hex(EGLint value) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
        return text;
    }

    int width_ = 0;
    int height_ = 0;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<DisplayBackend> openHeadlessDisplay(const DisplayRequest& request,
                                                    std::string& error) {
    auto display = std::make_unique<HeadlessDisplay>();
    if (!display->open(request, error)) {
        return nullptr;
    }
    return display;
}

}  // namespace platform
