#include "platform/text_rasteriser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_bitmap.h"

namespace {

constexpr const char* titleFace = "Arial Bold";

// GDI's font mapper stands in for any face it lacks, so a name it has never heard of is found.
TEST(GdiTextRasteriser, FindsTheTitleFaceAndStandsInForAnUnknownOne) {
    for (const char* face : {titleFace, "No Such Face At All"}) {
        std::string error;
        EXPECT_TRUE(platform::findFont(face, error)) << face << ": " << error;
        EXPECT_TRUE(error.empty()) << face;
    }
}

TEST(GdiTextRasteriser, AWordIsGreyOnBlackWithTheFourthByteZero) {
    const TextBitmap bitmap = rasteriseTitleWord("Back!", 80, 256, 128);
    int inked = 0;
    int white = 0;
    for (size_t k = 0; k < bitmap.pixels.size(); k += 4) {
        ASSERT_EQ(bitmap.pixels[k], bitmap.pixels[k + 1]) << k / 4;
        ASSERT_EQ(bitmap.pixels[k], bitmap.pixels[k + 2]) << k / 4;
        ASSERT_EQ(bitmap.pixels[k + 3], 0) << k / 4;
        inked += bitmap.pixels[k] != 0;
        white += bitmap.pixels[k] == 255;
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(inked, white);
}

// Liberation Sans and Arial share their metrics: a cell of 1854 + 434 units, so at height 100
// the baseline lies round(100 * 1854 / 2288) = 81 rows below the top and an "H" stands on row
// 80. Its cap height, some 62 rows, starts near row 19; GDI's hinting may round it a row or two.
// Counted from the top as the word is laid out, the first rows of `out` being the bottom ones.
TEST(GdiTextRasteriser, TheCellIsTheFontHeightWithTheBottomRowFirst) {
    const TextBitmap bitmap = rasteriseTitleWord("H", 100, 128, 128);
    EXPECT_TRUE(bitmap.rowInked(80));
    EXPECT_FALSE(bitmap.rowInked(81));
    EXPECT_TRUE(bitmap.rowInked(21));
    EXPECT_FALSE(bitmap.rowInked(17));
}

// Nothing to draw leaves the whole bitmap black, the fourth bytes too: no text, and heights
// below 1, which GDI would otherwise read as its default size or as a character height.
TEST(GdiTextRasteriser, NothingToDrawIsAllBlack) {
    const struct {
        const char* text;
        int fontHeight;
    } cases[] = {{"", 80}, {"Back!", 0}, {"Back!", -60}};
    for (const auto& c : cases) {
        const TextBitmap bitmap = rasteriseTitleWord(c.text, c.fontHeight, 64, 32);
        for (size_t k = 0; k < bitmap.pixels.size(); ++k) {
            ASSERT_EQ(bitmap.pixels[k], 0) << '"' << c.text << "\" at " << c.fontHeight << ": " << k;
        }
    }
}

// At 70 pixels the "U" spans about columns 55 to 90, so a bitmap 72 wide cuts through it.
TEST(GdiTextRasteriser, AWordWiderThanTheBitmapIsCutAtItsRightEdge) {
    const int narrowWidth = 72;
    const TextBitmap narrow = rasteriseTitleWord("QUILLARVEN", 70, narrowWidth, 80);
    const TextBitmap wide = rasteriseTitleWord("QUILLARVEN", 70, 512, 80);
    bool lastColumnInked = false;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < narrowWidth; ++x) {
            ASSERT_EQ(narrow.grey(x, y), wide.grey(x, y)) << x << ", " << y;
        }
        lastColumnInked = lastColumnInked || narrow.grey(narrowWidth - 1, y) != 0;
    }
    EXPECT_TRUE(lastColumnInked);
}

}  // namespace
