#include "app/picture_area.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureArea, FitsTheFourByThreePictureCentred) {
    struct Case {
        int width, height;
        PictureArea expected;
    };
    for (const Case& c : {
             Case{640, 480, {0, 0, 640, 480}},
             Case{1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
             Case{800, 400, {133, 0, 533, 400}},
             Case{640, 640, {0, 80, 640, 480}},  // tall: bars above and below
             Case{1280, 960, {0, 0, 1280, 960}},
         }) {
        EXPECT_EQ(pictureArea(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

}  // namespace
