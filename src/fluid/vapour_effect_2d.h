#pragma once

#include <cstdint>

#include "show/effect.h"

// Slot 2: a rising, swaying grey plume over the whole screen. Each rendered frame writes the
// sources for the time since the last start, takes exactly one step of the process-wide
// vapour2d field and draws its density, so the plume evolves per frame while its forces follow
// the clock. A start only restarts the force timing; the field carries on.
class VapourEffect2D : public Effect {
public:
    VapourEffect2D();

    void start(uint32_t timeMs) override;
    void render(uint32_t timeMs) override;

    uint32_t startTimeMs = 0;
};
