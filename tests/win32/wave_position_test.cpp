#include "platform/win32/wave_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::WavePosition;
using Unit = WavePosition::Unit;

struct Reading {
    Unit unit;
    uint32_t value;
    uint64_t expectedBytes;
};

struct PositionCase {
    std::string name;
    std::vector<Reading> readings;
};

constexpr uint64_t wrap = uint64_t{1} << 32;

// Expected byte counts worked out by hand at 44100 frames per second, 4 bytes per frame.
const PositionCase cases[] = {
    {"BytesAsTheyCome", {{Unit::bytes, 3536, 3536}, {Unit::bytes, 353600, 353600}}},
    {"BytesAcrossOneWrap",
     {{Unit::bytes, 0x70000000, 0x70000000},
      {Unit::bytes, 0xE0000000, 0xE0000000},
      {Unit::bytes, 0x00001000, wrap + 0x1000}}},
    {"BytesAcrossTwoWraps",
     {{Unit::bytes, 0x60000000, 0x60000000},
      {Unit::bytes, 0xC0000000, 0xC0000000},
      {Unit::bytes, 0x20000000, wrap + 0x20000000},
      {Unit::bytes, 0x80000000, wrap + 0x80000000},
      {Unit::bytes, 0xF0000000, wrap + 0xF0000000},
      {Unit::bytes, 0x00000010, 2 * wrap + 0x10}}},
    {"SamplesAreFourBytes", {{Unit::samples, 44100, 176400}, {Unit::samples, 44101, 176404}}},
    {"SamplesAcrossAWrap",
     {{Unit::samples, 0x70000000, 0x70000000ull * 4},
      {Unit::samples, 0xE0000000, 0xE0000000ull * 4},
      {Unit::samples, 0x00000003, (wrap + 3) * 4}}},
    {"MillisecondsInWholeFrames",
     {{Unit::milliseconds, 1, 176}, {Unit::milliseconds, 1000, 176400}}},
    {"AStepBackLeavesTheCount",
     {{Unit::bytes, 5000, 5000}, {Unit::bytes, 4996, 5000}, {Unit::bytes, 5004, 5004}}},
    {"ANewUnitCountsFromItsOwnReading", {{Unit::bytes, 8000, 8000}, {Unit::samples, 2500, 10000}}},
};

void PrintTo(const PositionCase& positionCase, std::ostream* out) {
    *out << positionCase.name;
}

class WavePositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(WavePositionTest, CountsBytesPlayedSincePlay) {
    WavePosition position(44100);
    position.restart();
    for (size_t i = 0; i < GetParam().readings.size(); ++i) {
        const Reading& reading = GetParam().readings[i];
        EXPECT_EQ(position.advance(reading.unit, reading.value), reading.expectedBytes)
            << "reading " << i;
        EXPECT_EQ(position.bytes(), reading.expectedBytes) << "reading " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Readings, WavePositionTest, testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

TEST(WavePosition, RestartCountsFromNothing) {
    WavePosition position(44100);
    position.restart();
    position.advance(Unit::bytes, 0x70000000);
    position.advance(Unit::bytes, 0xE0000000);
    position.advance(Unit::bytes, 0x10);
    position.restart();
    EXPECT_EQ(position.bytes(), 0u);
    EXPECT_EQ(position.advance(Unit::bytes, 64), 64u);
}

}  // namespace
