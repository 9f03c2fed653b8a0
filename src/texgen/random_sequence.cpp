#include "texgen/random_sequence.h"

#include <bit>
#include <cmath>

namespace {
constexpr float randomScale = std::bit_cast<float>(0x38000100u);
}  // namespace

RandomSequence& processRandom() {
    static RandomSequence sequence;
    return sequence;
}

float randomFloat(float scale) {
    // In double the product stays at least 2^-30 * scale below the scale (it is exact for the
    // show's scales). Rounding it to the nearest float would turn 32767 * k * 255 = 254.99999976
    // into 255; rounding towards zero keeps the result below the scale.
    const double exact = static_cast<double>(processRandom().next()) * randomScale * scale;
    float result = static_cast<float>(exact);
    if (std::fabs(result) > std::fabs(exact)) {
        result = std::nextafter(result, 0.0f);
    }
    return result;
}
