#include "effects/title_text_effect.h"

#include "gfx/gl.h"
#include "gfx/screen.h"
#include "texgen/text_texture.h"

namespace {

constexpr int bannerCopies = 20;
constexpr float bannerCopyLevel = 0.05f;
constexpr float bannerGlide = 600.0f;  // pixels to the right at the start
constexpr float wordCopyLevel = 0.2f;
constexpr float wordCopyOffsets[] = {-1.5f, -0.5f, 0.0f, 0.5f, 1.5f};

}  // namespace

TitleTextEffect::TitleTextEffect() {
    elementTexture[0] = makeColourTexture(bannerSize);
    for (int element = 1; element < elementCount; ++element) {
        elementTexture[element] = makeColourTexture(wordSize);
    }
}

void TitleTextEffect::start(uint32_t timeMs) {
    bannerFadeRate = 0;
    startTimeMs = timeMs;
    bannerFadeStartMs = timeMs;
    bannerFadeMs = 1000;
}

void TitleTextEffect::onEvent(const TimelineEvent& event) {
    const int element = event.intParam;
    if (event.command == bannerFadeCode) {
        bannerFadeStartMs = event.timeMs;
        bannerFadeMs = event.intParam;
        bannerFadeRate = event.floatParam;
        return;
    }
    if (element < 0 || element >= elementCount) {
        return;
    }
    switch (event.command) {
        case wordCode:
            renderTextToTexture(*elementTexture[element], event.text != nullptr ? event.text : "",
                                static_cast<int>(event.floatParam));
            break;
        case xCode:
            elementX[element] = event.floatParam;
            break;
        case yCode:
            elementY[element] = event.floatParam;
            break;
        case visibleCode:
            elementVisible[element] = event.floatParam > 0;
            break;
        default:
            break;
    }
}

float TitleTextEffect::bannerCopyOffset(int copy, uint32_t timeMs) const {
    const uint32_t arrivalMs = 3000 + 200 * static_cast<uint32_t>(copy);
    const uint32_t elapsed = timeMs - startTimeMs;
    const float p =
        elapsed > arrivalMs ? 1.0f : static_cast<float>(elapsed) / static_cast<float>(arrivalMs);
    const float remaining = 1.0f - p;
    return bannerGlide * remaining * remaining * remaining;
}

void TitleTextEffect::drawBanner(uint32_t timeMs) {
    const float faded = static_cast<float>(timeMs - bannerFadeStartMs) * bannerFadeRate /
                        static_cast<float>(bannerFadeMs);
    const float level = bannerCopyLevel * (1.0f - faded * faded);
    glColor4f(level, level, level, level);
    glBindTexture(GL_TEXTURE_2D, elementTexture[0]->glName);
    for (int copy = 0; copy < bannerCopies; ++copy) {
        drawPixelQuad(elementX[0] + bannerCopyOffset(copy, timeMs), elementY[0], bannerSize,
                      bannerSize);
    }
}

void TitleTextEffect::drawWords() {
    glColor4f(wordCopyLevel, wordCopyLevel, wordCopyLevel, wordCopyLevel);
    for (int element = 1; element < elementCount; ++element) {
        if (!elementVisible[element]) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, elementTexture[element]->glName);
        for (const float offset : wordCopyOffsets) {
            drawPixelQuad(elementX[element] + offset, elementY[element], wordSize, wordSize);
        }
    }
}

void TitleTextEffect::render(uint32_t timeMs) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    setPixelOrtho();
    glEnable(GL_TEXTURE_2D);
    if (elementVisible[0]) {
        drawBanner(timeMs);
    }
    drawWords();
    glColor4f(1, 1, 1, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}
