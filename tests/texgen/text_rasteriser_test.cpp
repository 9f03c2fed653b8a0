#include "platform/text_rasteriser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/text_bitmap.h"

namespace {

constexpr const char* titleFace = "Arial Bold";

TEST(TextRasteriser, FindsTheTitleFace) {
    std::string error;
    EXPECT_TRUE(platform::findFont(titleFace, error)) << error;
}

TEST(TextRasteriser, AnEmptyWordIsAllBlack) {
    const TextBitmap bitmap = rasteriseTitleWord("", 100, 64, 32);
    for (const uint8_t byte : bitmap.pixels) {
        ASSERT_EQ(byte, 0);
    }
}

TEST(TextRasteriser, GreyPixelsWithTheFourthByteZero) {
    const TextBitmap bitmap = rasteriseTitleWord("Back!", 80, 256, 128);
    int inked = 0;
    for (size_t k = 0; k < bitmap.pixels.size(); k += 4) {
        ASSERT_EQ(bitmap.pixels[k], bitmap.pixels[k + 1]);
        ASSERT_EQ(bitmap.pixels[k], bitmap.pixels[k + 2]);
        ASSERT_EQ(bitmap.pixels[k + 3], 0);
        inked += bitmap.pixels[k] != 0;
    }
    EXPECT_GT(inked, 500);
}

TEST(TextRasteriser, TheCellIsTheFontHeight) {
    // Liberation Sans Bold: cell = 1854 ascent + 434 descent units, so at height 100 the
    // baseline lies round(100 * 1854 / 2288) = 81 rows below the top: an "H" stands on row 80,
    // and its cap height of 1409 units at about 90 pixels per em is 62 rows.
    const TextBitmap bitmap = rasteriseTitleWord("H", 100, 128, 128);
    EXPECT_TRUE(bitmap.rowInked(80));
    EXPECT_FALSE(bitmap.rowInked(81));
    EXPECT_TRUE(bitmap.rowInked(19));
    EXPECT_FALSE(bitmap.rowInked(18));
}

TEST(TextRasteriser, AWordWiderThanTheBitmapIsCutAtItsRightEdge) {
    const TextBitmap narrow = rasteriseTitleWord("QUILLARVEN", 70, 100, 80);
    const TextBitmap wide = rasteriseTitleWord("QUILLARVEN", 70, 512, 80);
    bool lastColumnInked = false;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(narrow.grey(x, y), wide.grey(x, y)) << x << ", " << y;
        }
        lastColumnInked = lastColumnInked || narrow.grey(99, y) != 0;
    }
    EXPECT_TRUE(lastColumnInked);
}

// Found by fuzzing: a font height of tens of thousands of pixels rendered whole glyphs of
// gigabytes before they were cut to the bitmap; now only the bitmap is rasterised. At 30000
// the cell's first 64 rows lie above the cap height (the "I" starts some 5800 rows down), and
// at 600 the "I" reaches from row 117 down past the bitmap's end.
TEST(TextRasteriser, AHugeFontHeightIsRasterisedOnlyInsideTheBitmap) {
    const TextBitmap huge = rasteriseTitleWord("IW", 30000, 64, 64);
    for (int y = 0; y < 64; ++y) {
        EXPECT_FALSE(huge.rowInked(y)) << y;
    }
    const TextBitmap tall = rasteriseTitleWord("I", 600, 128, 256);
    EXPECT_FALSE(tall.rowInked(115));
    EXPECT_TRUE(tall.rowInked(120));
    EXPECT_TRUE(tall.rowInked(255));
}

TEST(TextRasteriserDeathTest, NoFontAtAllIsOneClearLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string config = std::string(QV_BINARY_DIR) + "/tests/texgen/no-fonts.conf";
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    std::fclose(file);

    const auto lookUpWithoutFonts = [&config] {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        std::string error;
        if (!platform::findFont(titleFace, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        std::exit(0);
    };
    EXPECT_EXIT(lookUpWithoutFonts(), testing::ExitedWithCode(1),
                "^font: no usable font for \"Arial Bold\": ");
}

}  // namespace
