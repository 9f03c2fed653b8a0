#include "effects/grain_effect.h"

#include "gfx/extensions.h"
#include "gfx/gl.h"
#include "texgen/texel_generators.h"
#include "texgen/texture_upload.h"

namespace {

constexpr int bytesPerRandomTexel = 4;

// The alphas of random RGBA texels: only the alpha reaches a pixel, since the grain's colour is
// black. Every texel is still drawn whole, so the sequence moves on as far as before.
std::vector<uint8_t> randomAlphas(int size, RandomSequence& sequence) {
    const std::vector<uint8_t> texels = randomTexels(size, size, bytesPerRandomTexel, sequence);
    std::vector<uint8_t> alphas(texels.size() / bytesPerRandomTexel);
    for (size_t i = 0; i < alphas.size(); ++i) {
        alphas[i] = texels[i * bytesPerRandomTexel + bytesPerRandomTexel - 1];
    }
    return alphas;
}

// An alpha texture, a quarter of the bytes an RGBA one would upload; sampled without
// filtering, wrapping stays GL_REPEAT.
std::unique_ptr<Texture> grainTexture(int size, const std::vector<uint8_t>& alphas) {
    auto texture =
        std::make_unique<Texture>(size, size, GL_TEXTURE_2D, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE);
    uploadTexels(*texture, alphas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

}  // namespace

GrainEffect::Parts GrainEffect::generateParts(RandomSequence& sequence) {
    Parts parts;
    parts.largeAlphas = randomAlphas(largeSize, sequence);
    parts.smallAlphas = randomAlphas(smallSize, sequence);
    return parts;
}

GrainEffect::GrainEffect() : GrainEffect(generateParts(processRandom())) {}

GrainEffect::GrainEffect(Parts parts)
    : largeGrain(grainTexture(largeSize, parts.largeAlphas)),
      smallGrain(grainTexture(smallSize, parts.smallAlphas)) {}

void GrainEffect::render(uint32_t) {
    moveOffset();
    draw(true);
}

// Leaving the quad out over black changes only the framebuffer's alpha, which no picture
// shows, and keeps the driver's building of the draw's state (about 11 ms on the software
// rasteriser) off the show's first frame; prepareDrawing does it between frames.
void GrainEffect::renderOverBlack(uint32_t) {
    moveOffset();
    draw(false);
}

void GrainEffect::prepareDrawing() {
    draw(true);
}

void GrainEffect::moveOffset() {
    noiseRect.x = randomFloat(1.0f);
    noiseRect.y = randomFloat(1.0f);
}

void GrainEffect::draw(bool quad) {
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, strength);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, largeGrain->glName);
    glExt.activeTexture(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, smallGrain->glName);
    setUnitOrtho();
    if (quad) {
        drawScreenQuad(unitRect, noiseRect);
    }
    glDisable(GL_TEXTURE_2D);
    glExt.activeTexture(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);

    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}
