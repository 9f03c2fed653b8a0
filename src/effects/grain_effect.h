#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/screen.h"
#include "gfx/texture.h"
#include "show/effect.h"
#include "texgen/random_sequence.h"

// Film grain: a black full-screen quad whose opacity is strength times the product of two
// random alpha textures (512 and 1024 texels square, unfiltered, on texture units 0 and 1),
// shifted by a fresh random offset every frame. Each pixel keeps 70 % to 100 % of its
// brightness. The offset takes exactly two values of the process's random sequence per frame.
class GrainEffect : public Effect {
public:
    static constexpr int largeSize = 512;
    static constexpr int smallSize = 1024;

    // What the effect generates without GL: the alphas of random RGBA texels for both
    // textures, large first, drawn from `sequence` and moving it on past all four bytes of every
    // texel. Any thread may build them from a sequence of its own.
    struct Parts {
        std::vector<uint8_t> largeAlphas;
        std::vector<uint8_t> smallAlphas;
    };
    static Parts generateParts(RandomSequence& sequence);

    // Draws its texels from the process's sequence.
    GrainEffect();
    // The same, from parts generated before; the process's sequence is left alone.
    explicit GrainEffect(Parts parts);

    void render(uint32_t timeMs) override;
    // Black over black stays black: takes the frame's offset and leaves the GL state as render
    // does, without drawing.
    void renderOverBlack(uint32_t timeMs) override;
    // Draws as render does at the current offset, taking no random values.
    void prepareDrawing() override;

    std::unique_ptr<Texture> largeGrain;
    std::unique_ptr<Texture> smallGrain;
    float strength = 0.3f;
    Rect noiseRect = unitRect;

private:
    void moveOffset();
    void draw(bool quad);
};
