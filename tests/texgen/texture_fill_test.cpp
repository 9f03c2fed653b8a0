#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/gl.h"
#include "texgen/noise_textures.h"
#include "texgen/random_sequence.h"
#include "texgen/text_texture.h"
#include "texgen/texture_readback.h"

namespace {

Texture rgbaTexture(int size) {
    return Texture(size, size, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
}

// True if any byte of the row is nonzero, the fourth channel included; row 47 of a 128-texel
// texture starts at byte 47 * 128 * 4 = 24064.
bool rowInked(const std::vector<uint8_t>& texels, int size, int row) {
    const auto begin = texels.begin() + static_cast<size_t>(row) * size * 4;
    return std::any_of(begin, begin + size * 4, [](uint8_t byte) { return byte != 0; });
}

TEST(TextureFill, RandomTexelsGoUpFirstRowFirst) {
    Texture texture = rgbaTexture(4);
    // fillRandom is handed no generator, so the expected bytes depend on seeding the shared one
    // immediately before it.
    processRandom().seed(1);
    fillRandom(texture);
    const std::vector<uint8_t> texels = texelsOf(texture);
    // The first two texels of row v = 0 hold the first eight draws (see the noise tests).
    const std::vector<uint8_t> firstTexels(texels.begin(), texels.begin() + 8);
    EXPECT_EQ(firstTexels, (std::vector<uint8_t>{0, 143, 49, 206, 149, 122, 89, 228}));
}

TEST(TextureFill, TurbulenceMarksItsTextureAbsolute) {
    Texture texture = rgbaTexture(16);
    fillTurbulence(texture, 2, 2, 2.5f);
    EXPECT_EQ(texture.absNoise, 1);
    const std::vector<uint8_t> texels = texelsOf(texture);
    // Compares all four bytes of each texel, so the fourth must equal the grey too.
    for (size_t k = 0; k < texels.size(); k += 4) {
        ASSERT_TRUE(std::all_of(texels.begin() + k, texels.begin() + k + 4,
                                [&](uint8_t byte) { return byte == texels[k]; }));
    }
}

TEST(TextTexture, TheBitmapsBottomRowIsVZero) {
    // "H" at height 100 stands on bitmap row 80 and reaches up to row 19 (see the rasteriser
    // tests; GDI's hinting puts the top on row 20); in a 128-texel texture those are rows 47
    // and 108 (107) from v = 0.
    Texture texture = rgbaTexture(128);
    renderTextToTexture(texture, "H", 100);
    const std::vector<uint8_t> texels = texelsOf(texture);
    EXPECT_FALSE(rowInked(texels, 128, 46));
    EXPECT_TRUE(rowInked(texels, 128, 47));
    EXPECT_TRUE(rowInked(texels, 128, 107));
    EXPECT_FALSE(rowInked(texels, 128, 109));
}

TEST(TextTexture, AnEmptyWordLeavesNoTraceOfTheWordBefore) {
    Texture texture = rgbaTexture(256);
    renderTextToTexture(texture, "Quistambery", 50);
    // Without ink from the first word, the all-zero check below would prove nothing.
    ASSERT_TRUE(rowInked(texelsOf(texture), 256, 230));
    renderTextToTexture(texture, "", 50);
    const std::vector<uint8_t> texels = texelsOf(texture);
    EXPECT_TRUE(std::all_of(texels.begin(), texels.end(), [](uint8_t byte) { return byte == 0; }));
}

}  // namespace
