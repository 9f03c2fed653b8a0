#pragma once

#include <memory>

#include "gfx/screen.h"
#include "gfx/texture.h"
#include "show/effect.h"

// Film grain: a black full-screen quad whose opacity is strength times the product of two
// random textures' alphas (512 and 1024 texels square, unfiltered, on texture units 0 and 1),
// shifted by a fresh random offset every frame. Each pixel keeps 70 % to 100 % of its
// brightness. The offset takes exactly two values of the process's random sequence per frame.
class GrainEffect : public Effect {
public:
    GrainEffect();

    void render(uint32_t timeMs) override;

    std::unique_ptr<Texture> largeGrain;
    std::unique_ptr<Texture> smallGrain;
    float strength = 0.3f;
    Rect noiseRect = unitRect;
};
