#include "texgen/noise_textures.h"

#include "texgen/texel_generators.h"
#include "texgen/texture_upload.h"

namespace {
int bytesPerTexel(const Texture& texture) {
    return texture.bitsPerPixel / 8;
}
}  // namespace

void fillRandom(Texture& texture) {
    uploadTexels(texture,
                 randomTexels(texture.width, texture.height, bytesPerTexel(texture)).data());
}

void fillTurbulence(Texture& texture, double periodX, double periodY, float gain) {
    texture.absNoise = 1;
    const std::vector<float> levels =
        turbulenceLevels(texture.width, texture.height, periodX, periodY, gain);
    uploadTexels(texture, greyTexels(levels, bytesPerTexel(texture)).data());
}

void fillRadialNoise(Texture& texture, float exponent, float noiseGain) {
    const std::vector<float> levels = radialNoiseLevels(texture.width, texture.height, exponent,
                                                        noiseGain, texture.absNoise == 1);
    uploadTexels(texture, greyTexels(levels, bytesPerTexel(texture)).data());
}
