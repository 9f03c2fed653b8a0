#pragma once

#include <cstdint>
#include <memory>

#include "fluid/fluid_volume.h"
#include "show/effect.h"

// Slot 7: the fluid volume as a translucent glass cube with a lit column of vapour rising in
// it, tumbling with the absolute show time. Every start empties the volume and restarts its
// clock; every render advances it by at most one step and draws it. The frame's time goes to
// the rasteriser's fill of the slices; so that the step does not add to it, each render hands
// its drawing to the driver and then prepares the next step while the rasteriser works.
class VapourEffect3D : public Effect {
public:
    static constexpr int volumeCells = 22;

    VapourEffect3D();

    void start(uint32_t timeMs) override;
    // Switches lighting off again at its end; leaves light 0, depth testing and blending on,
    // depth writes off and the current colour (1, 0, 1, 0.1).
    void render(uint32_t timeMs) override;

    std::unique_ptr<FluidVolume> fluidVolume;
    // Off, each step is computed within the frame that takes it, before the drawing (the
    // benchmark compares the two; the pictures are the same).
    bool stepAhead = true;
};
