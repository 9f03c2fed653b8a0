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
    virtual void onEvent(const TimelineEvent& event) { (void)event; }

    Effect* source = nullptr;  // drawn through this effect (the glow); not owned
    bool enabled = false;
};
