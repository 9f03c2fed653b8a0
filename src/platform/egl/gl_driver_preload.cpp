#include "platform/egl/gl_driver_preload.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform {

namespace {

void loadDriver() {
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return;
    }
    const EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) {
        eglInitialize(display, nullptr, nullptr);
    }
}

}  // namespace

GlDriverPreload::GlDriverPreload() : loader_(loadDriver) {}

GlDriverPreload::~GlDriverPreload() {
    finish();
}

void GlDriverPreload::finish() {
    if (loader_.joinable()) {
        loader_.join();
    }
}

}  // namespace platform
