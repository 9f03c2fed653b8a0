#include "app/frame_selection.h"

#include <gtest/gtest.h>

namespace {

// Runs a 60 fps clock through the selection and returns the times of the written frames.
std::vector<uint32_t> written(FrameSelection selection) {
    std::vector<uint32_t> times;
    for (uint32_t frame = 0;; ++frame) {
        const uint32_t time = frame * 1000 / 60;
        if (selection.take(time)) {
            times.push_back(time);
        }
        if (selection.done((frame + 1) * 1000 / 60) || time > 94000) {
            return times;
        }
    }
}

TEST(FrameSelection, RangeWritesFramesInsideAndStopsAfterTheLast) {
    EXPECT_EQ(written(FrameSelection::range(30, 70)), (std::vector<uint32_t>{33, 50, 66}));
    EXPECT_EQ(written(FrameSelection::range(0, 0)), (std::vector<uint32_t>{0}));
}

TEST(FrameSelection, ListWritesTheFirstFrameReachingEachTime) {
    EXPECT_EQ(written(FrameSelection::firstReaching({40, 0, 34, 1000})),
              (std::vector<uint32_t>{0, 50, 1000}));
}

}  // namespace
