#pragma once

#include <cstdint>

#include "show/timeline_event.h"

// Base of every visual effect. An effect's constructor generates everything it draws (it needs
// a current GL context and loaded extensions); render draws one frame for the time it is given
// and never reads a clock. Effects release nothing when destroyed: their GL objects live until
// the process ends.
class Effect {
public:
    virtual ~Effect() = default;

    virtual void start(uint32_t timeMs) { (void)timeMs; }
    virtual void render(uint32_t timeMs) { (void)timeMs; }
    // Renders onto a screen that holds nothing but the frame's black clear. An effect that can
    // change no colour there may leave out its drawing, but keeps everything else rendering
    // does: its random draws, and the enables, bindings and matrices it leaves behind.
    virtual void renderOverBlack(uint32_t timeMs) { render(timeMs); }
    // Draws into the current framebuffer, which the next frame clears before anyone sees it, so
    // that the driver has built what the effect's drawing needs before a frame first shows it.
    // Meant for an effect that leaves its drawing out over black; takes no random values.
    virtual void prepareDrawing() {}
    virtual void onEvent(const TimelineEvent& event) { (void)event; }

    Effect* source = nullptr;  // drawn through this effect (the glow); not owned
    bool enabled = false;
};
