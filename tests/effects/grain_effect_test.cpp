#include "effects/grain_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "screen_picture.h"
#include "texgen/random_sequence.h"

namespace {

// One grain for the whole binary: its textures take 5 million draws to make.
GrainEffect& grain() {
    static GrainEffect effect;
    return effect;
}

TEST(Grain, DrawsExactlyTwoValuesPerFrame) {
    GrainEffect& effect = grain();
    RandomSequence expected = processRandom();
    fillWindow(255);
    effect.render(0);
    expected.next();
    expected.next();
    EXPECT_EQ(processRandom().state, expected.state);

    effect.render(40);
    expected.next();
    expected.next();
    EXPECT_EQ(processRandom().state, expected.state);
}

TEST(Grain, KeepsSeventyToAHundredPercentOfEveryPixel) {
    fillWindow(255);
    grain().render(0);
    const std::vector<uint8_t> reds = windowReds();
    const auto [darkest, brightest] = std::minmax_element(reds.begin(), reds.end());
    EXPECT_GE(*darkest, 177);  // 0.7 * 255 = 178.5
    EXPECT_LT(*darkest, 185);  // random texels come close to the darkest grain
    EXPECT_EQ(*brightest, 255);
}

struct AlphaCase {
    uint8_t largeAlpha;
    uint8_t smallAlpha;
    double kept;  // 1 - 0.3 * large / 255 * small / 255
};

void PrintTo(const AlphaCase& alphas, std::ostream* out) {
    *out << "alphas " << int{alphas.largeAlpha} << " and " << int{alphas.smallAlpha};
}

class GrainAlpha : public testing::TestWithParam<AlphaCase> {};

// Replaces every alpha of a grain texture by one value.
void fillTexture(const Texture& texture, uint8_t alpha) {
    const std::vector<uint8_t> alphas(static_cast<size_t>(texture.width) * texture.height, alpha);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_ALPHA,
                    GL_UNSIGNED_BYTE, alphas.data());
}

TEST_P(GrainAlpha, DarkensByTheProductOfTheAlphas) {
    GrainEffect uniform;
    fillTexture(*uniform.largeGrain, GetParam().largeAlpha);
    fillTexture(*uniform.smallGrain, GetParam().smallAlpha);
    fillWindow(255);
    uniform.render(0);
    const std::vector<uint8_t> reds = windowReds();
    const auto [darkest, brightest] = std::minmax_element(reds.begin(), reds.end());
    EXPECT_NEAR(*darkest, 255 * GetParam().kept, 1.0);
    EXPECT_NEAR(*brightest, 255 * GetParam().kept, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Texels, GrainAlpha,
                         testing::Values(AlphaCase{0, 255, 1.0}, AlphaCase{255, 0, 1.0},
                                         AlphaCase{255, 255, 0.7},
                                         AlphaCase{255, 128, 1 - 0.3 * 128 / 255}));

}  // namespace
