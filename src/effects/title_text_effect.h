#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gfx/texture.h"
#include "show/effect.h"

// The words of the script, drawn additively. Element 0 is the banner (512 x 512): after each
// start it glides in from 600 pixels to the right as twenty copies at 0.05, copy k arriving
// after 3000 + 200 k ms on a cubic ease-out. Elements 1 to 4 (256 x 256) are static words drawn
// as five copies at 0.2 spread over three pixels. An element's quad stands on the screen's
// bottom edge at (x, y) = (0, 0); y grows downwards.
class TitleTextEffect : public Effect {
public:
    static constexpr int elementCount = 5;
    static constexpr int bannerSize = 512;
    static constexpr int wordSize = 256;
    static constexpr uint8_t wordCode = 136;
    static constexpr uint8_t xCode = 137;
    static constexpr uint8_t yCode = 138;
    static constexpr uint8_t visibleCode = 139;
    static constexpr uint8_t bannerFadeCode = 140;

    TitleTextEffect();

    void start(uint32_t timeMs) override;
    void render(uint32_t timeMs) override;
    // intParam is the element: 136 draws `text` into it at font height floatParam (truncated),
    // 137 and 138 set x and y, 139 shows it when floatParam > 0; 140 starts the banner fading
    // (intParam ms, floatParam rate). Other codes are ignored.
    void onEvent(const TimelineEvent& event) override;

    // Where banner copy k (0 to 19) stands at timeMs, in pixels right of elementX[0].
    float bannerCopyOffset(int copy, uint32_t timeMs) const;

    uint32_t startTimeMs = 0;
    std::array<std::unique_ptr<Texture>, elementCount> elementTexture;
    std::array<float, elementCount> elementX{};
    std::array<float, elementCount> elementY{};
    std::array<bool, elementCount> elementVisible{};
    uint32_t bannerFadeStartMs = 0;
    float bannerFadeRate = 0;
    int bannerFadeMs = 1000;

private:
    void drawBanner(uint32_t timeMs);
    void drawWords();
};
