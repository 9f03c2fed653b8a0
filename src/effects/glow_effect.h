#pragma once

#include <cstdint>

#include "gfx/gpu_program.h"
#include "gfx/render_target.h"
#include "show/effect.h"

// Shows its source effect with a glow. The source is rendered into a 512 x 512 target, its
// bright parts are extracted and amplified by a threshold program at the same size, spread by
// eight passes of a cross-shaped blur, and the sharp image and the light are stretched over the
// screen, mirrored top to bottom, the light added twice per repeat. Built first in the show, so
// its programs are names 1 and 2 and its targets framebuffers 1 to 4 (scene, ping, glow,
// threshold).
//
// The blur runs at 256 x 256, a quarter of its fill: the first pass samples the extracted light
// between its texels, and the offsets keep their reach over the picture. The light is smooth:
// over the show's glow section no pixel of the screen ends more than 8 levels from a light
// blurred at 512 x 512.
class GlowEffect : public Effect {
public:
    static constexpr int targetSize = 512;
    static constexpr int defaultLightSize = targetSize / 2;
    static constexpr uint8_t gainCode = 131;
    static constexpr uint8_t thresholdCode = 132;
    static constexpr uint8_t drawSourceCode = 133;
    static constexpr uint8_t glowRepeatsCode = 134;

    // Per channel, alpha included: (texel - local[0].x) * local[0].y.
    static const char* const thresholdProgramText;
    // Eight samples weighted 0.125 around the texel, which itself is not sampled, with
    // p = local[0]: x +- p.x and x +- p.z on the row, y +- p.y and y +- p.z on the column.
    static const char* const blurProgramText;

    // lightSize: the side of the blur's targets, at most targetSize.
    explicit GlowEffect(int lightSize = defaultLightSize);

    void start(uint32_t timeMs) override;
    void render(uint32_t timeMs) override;
    void onEvent(const TimelineEvent& event) override;

    uint32_t startTimeMs = 0;
    float stepScaleX = 3.0f;  // blur offset scales, in texels of the source
    float stepScaleY = 3.0f;
    bool drawSource = true;  // sharp image under the light, and the light added
    float threshold = 0.1f;
    float gain = 3.2f;
    uint32_t glowRepeats = 1;
    RenderTarget sceneTarget;      // the source, with depth
    RenderTarget thresholdTarget;  // the extracted light, at the source's size
    RenderTarget pingTarget;       // between blur passes, lightSize square
    RenderTarget glowTarget;       // the blurred light, lightSize square
    GpuProgram thresholdProgram;
    GpuProgram blurProgram;

private:
    void extractLight();
    void blurLight();
    void composite();
    void drawSharpImageWithLight();
    static void doubleLightInStage();
    static void resetStage();
};
