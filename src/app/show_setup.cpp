#include "app/show_setup.h"

#include "app/frame_stats.h"
#include "app/picture_area.h"
#include "app/show_generation.h"

#include "data/script.h"
#include "gfx/extensions.h"
#include "gfx/screen.h"

namespace {

// The slots that the script addresses at 0 ms, which its first frame needs.
EffectTable::Slots neededAtStart(std::span<const TimelineEvent> script) {
    EffectTable::Slots needed;
    for (const TimelineEvent& event : script) {
        if (event.timeMs == 0) {
            needed.set(static_cast<size_t>(event.slot));
            if (event.command == Timeline::LinkSource) {
                needed.set(static_cast<size_t>(event.intParam));
            }
        }
    }
    return needed;
}

}  // namespace

bool setUpShow(const platform::DisplayRequest& display, ShowState& show, std::string& error) {
    screenWidth = 640;
    screenHeight = 480;
    const std::shared_ptr<ShowGeneration> generation = ShowGeneration::start();
    if (!platform::createGlWindow(display)) {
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
    show.windowReadySeconds = FrameStats::secondsSinceProcessStart();
    if (!generation->fontFound(error)) {
        return false;
    }
    show.deferred.build(showEffects(generation, show.reduceFlashes), ~neededAtStart(showScript),
                        showEffectsGeneration(generation));
    show.timeline.build(showScript);
    show.generationDoneSeconds = FrameStats::secondsSinceProcessStart();
    show.waitedSeconds = generation->waitedSeconds();
    return true;
}

FrameLoop::Frame showFrame(ShowState& show, std::function<void(uint32_t)> swap) {
    const auto render = [&show](uint32_t timeMs) {
        int width = 0;
        int height = 0;
        platform::drawableSize(width, height);
        const PictureArea area = pictureArea(width, height);
        glViewport(area.x, area.y, area.width, area.height);
        show.table.renderAll(timeMs);
        show.deferred.frameDrawn();
    };
    const auto advance = [&show](uint32_t timeMs) {
        show.deferred.frameBegins();
        show.timeline.advance(timeMs);
    };
    return {advance, render, std::move(swap)};
}
