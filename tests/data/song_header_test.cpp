// The embedded song's bytes: the header values the show expects, read straight from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/song_data.h"

namespace {

uint32_t littleEndian(int offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | songData[offset + i];
    }
    return value;
}

TEST(SongHeader, SignatureThenAnEmptyName) {
    ASSERT_GE(songSize, 336u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(songData), 17), "Extended Module: ");
    for (int i = 17; i < 37; ++i) {
        EXPECT_EQ(songData[i], 0) << "song name byte " << i - 17;
    }
    EXPECT_EQ(songData[37], 0x1A);
}

TEST(SongHeader, FitsIn256KiB) {
    EXPECT_LT(songSize, 256u * 1024);
}

struct Field {
    const char* name;
    int offset;
    int size;
    uint32_t value;
};

class SongHeaderField : public testing::TestWithParam<Field> {};

TEST_P(SongHeaderField, HoldsTheShowsValue) {
    const Field& field = GetParam();
    EXPECT_EQ(littleEndian(field.offset, field.size), field.value);
}

const Field fields[] = {
    {"Version", 58, 2, 0x0104},    {"HeaderSize", 60, 4, 276},      {"SongLength", 64, 2, 35},
    {"RestartPosition", 66, 2, 0}, {"Channels", 68, 2, 8},          {"Patterns", 70, 2, 36},
    {"Instruments", 72, 2, 128},   {"LinearFrequencies", 74, 2, 1}, {"Speed", 76, 2, 3},
    {"Bpm", 78, 2, 178},
};

INSTANTIATE_TEST_SUITE_P(Fields, SongHeaderField, testing::ValuesIn(fields),
                         [](const testing::TestParamInfo<Field>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
