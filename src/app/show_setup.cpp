#include "app/show_setup.h"

#include "data/script.h"
#include "gfx/extensions.h"
#include "gfx/screen.h"

bool setUpShow(platform::DisplayMode mode, ShowState& show, std::string& error) {
    screenWidth = 640;
    screenHeight = 480;
    if (!platform::createGlWindow({screenWidth, screenHeight, 32, mode})) {
        error = "display: " + platform::displayError();
        return false;
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::swapBuffers();

    std::string missing;
    if (!loadExtensions(&missing)) {
        error = "OpenGL: the driver lacks " + missing;
        return false;
    }
    show.table.build(showEffects());
    show.timeline.build(showScript);
    return true;
}

FrameLoop::Frame showFrame(ShowState& show, std::function<void(uint32_t)> swap) {
    return {[&show](uint32_t timeMs) { show.timeline.advance(timeMs); },
            [&show](uint32_t timeMs) { show.table.renderAll(timeMs); }, std::move(swap)};
}
