#include "effects/grain_effect.h"

#include "gfx/extensions.h"
#include "gfx/gl.h"
#include "texgen/texel_generators.h"
#include "texgen/texture_upload.h"

namespace {

constexpr int bytesPerTexel = 4;

// Random texels, sampled without filtering; wrapping stays GL_REPEAT.
std::unique_ptr<Texture> grainTexture(int size, const std::vector<uint8_t>& texels) {
    auto texture = makeColourTexture(size);
    uploadTexels(*texture, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

}  // namespace

GrainEffect::Parts GrainEffect::generateParts(RandomSequence& sequence) {
    Parts parts;
    parts.largeTexels = randomTexels(largeSize, largeSize, bytesPerTexel, sequence);
    parts.smallTexels = randomTexels(smallSize, smallSize, bytesPerTexel, sequence);
    return parts;
}

GrainEffect::GrainEffect() : GrainEffect(generateParts(processRandom())) {}

GrainEffect::GrainEffect(Parts parts)
    : largeGrain(grainTexture(largeSize, parts.largeTexels)),
      smallGrain(grainTexture(smallSize, parts.smallTexels)) {}

void GrainEffect::render(uint32_t) {
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, strength);
    noiseRect.x = randomFloat(1.0f);
    noiseRect.y = randomFloat(1.0f);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, largeGrain->glName);
    glExt.activeTexture(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, smallGrain->glName);
    setUnitOrtho();
    drawScreenQuad(unitRect, noiseRect);
    glDisable(GL_TEXTURE_2D);
    glExt.activeTexture(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);

    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}
