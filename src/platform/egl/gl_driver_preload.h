#pragma once

#include <thread>

namespace platform {

// Loads the system's GL driver on a worker thread while the caller opens its window: mapping
// and relocating the driver and its shader compiler library, and their one-time set-up, take
// tens of milliseconds that otherwise come after the window system's own start. It does so by
// initialising the headless EGL display, which loads the same driver file that the window's
// context then finds already loaded. That display stays initialised until the process ends:
// terminating it would unload the driver again. Where EGL or its headless platform is missing,
// nothing is loaded and the window's context loads the driver itself, as without this.
class GlDriverPreload {
public:
    GlDriverPreload();
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Waits for the loading to end; the destructor waits too.
    void finish();

private:
    std::thread loader_;
};

}  // namespace platform
