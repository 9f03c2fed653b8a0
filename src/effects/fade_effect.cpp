#include "effects/fade_effect.h"

#include <cmath>

#include "gfx/gl.h"
#include "gfx/screen.h"

FadeEffect::FadeEffect(bool limitFlashes) {
    if (limitFlashes) {
        flashLimiter.emplace();
    }
}

void FadeEffect::start(uint32_t timeMs) {
    if (flashLimiter && !flashLimiter->admit(timeMs)) {
        return;
    }
    startTimeMs = timeMs;
}

float FadeEffect::alphaAt(uint32_t timeMs) const {
    const float elapsed = static_cast<float>(timeMs - startTimeMs);
    const auto steps = static_cast<uint32_t>(elapsed / static_cast<float>(durationMs) * 255.0f);
    const auto level = static_cast<float>(std::exp((255.0 - steps) / 255.0));
    return static_cast<float>(level / std::exp(1.0));
}

void FadeEffect::render(uint32_t timeMs) {
    setUnitOrtho();
    const float alpha = alphaAt(timeMs);
    glColor4f(alpha, alpha, alpha, alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    // Unlit and below half a colour step, the alpha reaches the blender as 0 and the veil would
    // leave every pixel as it was; the state is set all the same.
    if (alpha >= 0.5f / 255.0f || glIsEnabled(GL_LIGHTING)) {
        drawScreenQuad(unitRect, unitRect);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
}
