#include "texgen/texel_generators.h"

#include <cmath>

#include "texgen/random_sequence.h"
#include "texgen/split_across_threads.h"
#include "texgen/tileable_noise.h"

namespace {

size_t texelCount(int width, int height) {
    return width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
}

uint8_t levelByte(float level) {
    if (level > 1.0f) {
        level = 1.0f;
    }
    if (!(level > 0.0f)) {
        return 0;
    }
    return static_cast<uint8_t>(level * 255.0f);
}

}  // namespace

float power(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

std::vector<uint8_t> greyTexels(const std::vector<float>& levels, int bytesPerTexel) {
    std::vector<uint8_t> bytes;
    bytes.reserve(levels.size() * bytesPerTexel);
    for (const float level : levels) {
        bytes.insert(bytes.end(), bytesPerTexel, levelByte(level));
    }
    return bytes;
}

// Rows are filled in parallel, each from its own copy of the sequence moved on to the row's
// first value: the bytes and the sequence's final state are those of one sweep.
std::vector<uint8_t> randomTexels(int width, int height, int bytesPerTexel,
                                  RandomSequence& shared) {
    const size_t rowBytes = texelCount(width, 1) * bytesPerTexel;
    std::vector<uint8_t> bytes(texelCount(width, height) * bytesPerTexel);
    splitAcrossThreads(bytes.empty() ? 0 : height, 0, [&](int firstRow, int endRow) {
        RandomSequence sequence = shared;
        sequence.skip(rowBytes * firstRow);
        const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes * endRow);
        for (auto byte = bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes * firstRow);
             byte != end; ++byte) {
            *byte = static_cast<uint8_t>(sequence.nextFloat(255.0f));
        }
    });
    shared.skip(bytes.size());
    return bytes;
}

std::vector<float> radialFalloff(int width, int height, float exponent) {
    std::vector<float> values;
    values.reserve(texelCount(width, height));
    double y = -1;
    for (int j = 0; j < height; ++j, y += 2.0 / height) {
        double x = -1;
        for (int i = 0; i < width; ++i, x += 2.0 / width) {
            const double base = 1 - std::sqrt(x * x + y * y);
            values.push_back(power(static_cast<float>(base), exponent));
        }
    }
    return values;
}

std::vector<float> turbulenceLevels(int width, int height, double periodX, double periodY,
                                    float gain) {
    std::vector<float> levels =
        tileableNoise(width, height, {.periodX = periodX, .periodY = periodY}, true);
    for (float& level : levels) {
        const float base = static_cast<float>((1 - (level + 1) * 0.5) * gain);
        level = power(base, gain);
    }
    return levels;
}

std::vector<float> radialNoiseLevels(int width, int height, float exponent, float noiseGain,
                                     bool absoluteNoise) {
    std::vector<float> levels = radialFalloff(width, height, exponent);
    const std::vector<float> noise =
        tileableNoise(width, height, {.periodX = 2, .periodY = 2}, absoluteNoise);
    for (size_t k = 0; k < levels.size(); ++k) {
        const float r = levels[k];
        const float t = (noise[k] + 1) * noiseGain;
        levels[k] = static_cast<float>(r + t * (r + 0.4));
    }
    return levels;
}
