#include <gtest/gtest.h>

#include "music/named_case.h"

#include <cstring>

#include "music/loaded_song.h"
#include "music/note_column.h"
#include "music/replay.h"
#include "music/xm_builder.h"
#include "support/case_name.h"

// Files that trackers other than the original one saved, or that its older versions saved:
// samples packed as 4-bit ADPCM or marked stereo, more than 16 samples in an instrument,
// patterns of more than 256 rows or of 0 rows, the layout of format version 0x0102.
namespace {

using xm::Cell;
using xm::XmBuilder;

// The delta each nibble names, then the packed frames.
std::vector<uint8_t> adpcmData(std::vector<uint8_t> packed) {
    std::vector<uint8_t> data = {0, 1, 2, 4, 8, 16, 32, 64, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0,
                                 0xD0, 0xC0};
    data.insert(data.end(), packed.begin(), packed.end());
    return data;
}

xm::Sample adpcmSample(uint32_t frames, std::vector<uint8_t> packed) {
    return {.packing = 0xAD, .lengthField = frames, .rawData = adpcmData(std::move(packed))};
}

struct AdpcmCase {
    const char* name;
    std::vector<uint8_t> packed;
    std::vector<int> frames;  // 8-bit values
};

class AdpcmTest : public testing::TestWithParam<AdpcmCase> {};

// An ADPCM sample followed by a plain one: the plain one is found only when the packed one's
// bytes are counted right.
TEST_P(AdpcmTest, FramesSumTheDeltasTheirNibblesName) {
    const AdpcmCase& c = GetParam();
    xm::Instrument instrument;
    instrument.samples.push_back(
        adpcmSample(static_cast<uint32_t>(c.frames.size()), c.packed));
    instrument.samples.push_back({.values = {-77}});
    const LoadedSong song = loadBytes(XmBuilder().pattern(1).instrument(instrument).build());
    ASSERT_NE(song, nullptr);
    const Sample& sample = *song->instruments[0].samples[0];
    EXPECT_EQ(sample.fileBitsPerSample, 4);
    ASSERT_EQ(sample.length, c.frames.size());
    for (size_t k = 0; k < c.frames.size(); ++k) {
        EXPECT_EQ(sample.data[k], c.frames[k] * 256) << k;
    }
    EXPECT_EQ(song->instruments[0].samples[1]->data[0], -77 * 256);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdpcmTest,
    testing::Values(
        // Low nibble first: 1 (+1), 2 (+2), F (-64), 8 (-1), 5 (+16); the last byte's high
        // nibble lies behind the last frame.
        AdpcmCase{"LowNibbleFirst", {0x21, 0x8F, 0x95}, {1, 3, -61, -62, -46}},
        // The sum wraps around as an 8-bit value: 64 + 64 is -128.
        AdpcmCase{"SumWrapsAtEightBits", {0x77, 0x07}, {64, -128, -64}},
        AdpcmCase{"EvenFrameCount", {0x00, 0xC3}, {0, 0, 4, -12}}),
    CaseName());

// What the loader was asked for, per sample of the first instrument.
int loaderByteCounts[2];
int loaderBits[2];

void fillWithFives(void* destination, int byteCount, int bitsPerSample, int, int sampleIndex) {
    loaderByteCounts[sampleIndex] = byteCount;
    loaderBits[sampleIndex] = bitsPerSample;
    std::memset(destination, 5, static_cast<size_t>(byteCount));
}

// A sample loader hands over plain 8-bit frames in place of the packed bytes, which are skipped.
TEST(Loader, ASampleLoaderProvidesTheFramesOfAnAdpcmSample) {
    xm::Instrument instrument;
    instrument.samples.push_back(adpcmSample(5, {0x21, 0x8F, 0x95}));
    instrument.samples.push_back({.values = {-77}});
    const LoadedSong song =
        loadBytes(XmBuilder().pattern(1).instrument(instrument).build(), nullptr, fillWithFives);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(loaderByteCounts[0], 5);
    EXPECT_EQ(loaderBits[0], 8);
    const Sample& sample = *song->instruments[0].samples[0];
    EXPECT_EQ(sample.data[0], 5 * 256);
    EXPECT_EQ(sample.data[4], 5 * 256);
    EXPECT_EQ(loaderByteCounts[1], 1);
}

// The ADPCM mark means nothing on a 16-bit sample: its data is delta-coded 16-bit frames, and
// the sample behind it starts after their 6 bytes.
TEST(Loader, ASixteenBitSampleMarkedAdpcmHoldsDeltaCodedFrames) {
    xm::Instrument instrument;
    instrument.samples.push_back({.values = {1000, -1000, 300}, .sixteenBit = true,
                                  .packing = 0xAD});
    instrument.samples.push_back({.values = {-77}});
    const LoadedSong song = loadBytes(XmBuilder().pattern(1).instrument(instrument).build());
    ASSERT_NE(song, nullptr);
    const Sample& sample = *song->instruments[0].samples[0];
    EXPECT_EQ(sample.fileBitsPerSample, 16);
    ASSERT_EQ(sample.length, 3u);
    EXPECT_EQ(sample.data[0], 1000);
    EXPECT_EQ(sample.data[1], -1000);
    EXPECT_EQ(sample.data[2], 300);
    EXPECT_EQ(song->instruments[0].samples[1]->data[0], -77 * 256);
}

// Type bit 5 marks stereo frames; the data plays as one channel of all its frames, as the
// original tracker reads it: 4 bytes are 4 frames.
TEST(Loader, AStereoSamplePlaysAllItsFramesAsOneChannel) {
    xm::Instrument instrument;
    instrument.samples.push_back({.values = {10, 20, -10, -20}, .stereo = true});
    const LoadedSong song = loadBytes(XmBuilder().pattern(1).instrument(instrument).build());
    ASSERT_NE(song, nullptr);
    const Sample& sample = *song->instruments[0].samples[0];
    EXPECT_TRUE(sample.markedStereo);
    ASSERT_EQ(sample.length, 4u);
    EXPECT_EQ(sample.data[2], -10 * 256);
    EXPECT_EQ(sample.data[3], -20 * 256);
}

struct ManySamplesCase {
    const char* name;
    int samples;  // in the file
    int kept;
    uint8_t playedSlot;  // the first note's key-map entry
    uint8_t silentSlot;  // the second note's
};

class ManySamplesTest : public testing::TestWithParam<ManySamplesCase> {};

// Sample s holds the single value s + 1. An instrument keeps its first 32 samples; the headers
// and data of the others are read past, and key-map entries naming them select no sample.
TEST_P(ManySamplesTest, AnInstrumentKeepsUpToThirtyTwo) {
    const ManySamplesCase& c = GetParam();
    xm::Instrument instrument;
    for (int s = 0; s < c.samples; ++s) {
        instrument.samples.push_back({.values = {s + 1}});
    }
    instrument.keyMap[0] = c.playedSlot;
    instrument.keyMap[1] = c.silentSlot;
    xm::Instrument after;
    after.samples.push_back({.values = {-3}});
    const LoadedSong song =
        loadBytes(XmBuilder().pattern(1).instrument(instrument).instrument(after).build());
    ASSERT_NE(song, nullptr);
    const Instrument& loaded = song->instruments[0];
    ASSERT_EQ(loaded.sampleCount, c.kept);
    EXPECT_EQ(loaded.fileSampleCount, c.samples);
    EXPECT_EQ(loaded.samples[16]->data[0], 17 * 256);
    EXPECT_EQ(loaded.samples[c.kept - 1]->data[0], c.kept * 256);
    EXPECT_EQ(song->instruments[1].samples[0]->data[0], -3 * 256);

    ChannelState channel{};
    channel.instrument = 0;
    channel.note = 0;
    EXPECT_EQ(selectSample(*song, channel).sample, loaded.samples[c.playedSlot]);
    channel.note = 1;
    EXPECT_EQ(selectSample(*song, channel).sample, emptySample());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManySamplesTest,
    testing::Values(ManySamplesCase{"MoreThanSixteen", 20, 20, 19, 20},
                    ManySamplesCase{"MoreThanThirtyTwo", 40, 32, 31, 35}),
    CaseName());

struct LongPatternCase {
    const char* name;
    int rows;
    int rowsPlayed;
};

class LongPatternTest : public testing::TestWithParam<LongPatternCase> {};

// A pattern plays up to 1024 rows; the rows of a longer one past those are read past, and the
// pattern behind it is found.
TEST_P(LongPatternTest, PlaysUpTo1024Rows) {
    const LongPatternCase& c = GetParam();
    std::vector<Cell> cells(static_cast<size_t>(c.rows));
    cells[static_cast<size_t>(c.rowsPlayed) - 1] = {.note = 13, .effect = 0x0C, .parameter = 7};
    cells.back().parameter = 9;
    const LoadedSong song = loadBytes(XmBuilder()
                                          .orders({0, 1})
                                          .pattern(c.rows, cells)
                                          .pattern(2, {{.note = 25}})
                                          .build());
    ASSERT_NE(song, nullptr);
    const Pattern& pattern = song->patterns[0];
    EXPECT_EQ(pattern.rowCount, c.rowsPlayed);
    EXPECT_EQ(pattern.fileRowCount, c.rows);
    const PatternCell& last = pattern.cells[c.rowsPlayed - 1];
    EXPECT_EQ(last.note, 13);
    EXPECT_EQ(last.parameter, c.rows == c.rowsPlayed ? 9 : 7);
    EXPECT_EQ(song->patterns[1].rowCount, 2);
    EXPECT_EQ(song->patterns[1].cells[0].note, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongPatternTest,
    testing::Values(LongPatternCase{"OneRowPastTheTrackers", 257, 257},
                    LongPatternCase{"ExactlyTheMost", 1024, 1024},
                    LongPatternCase{"PastTheMost", 1100, 1024}),
    CaseName());

// E60 on row 260 and E61 on row 261 play those two rows once more: 302 rows in the pass, at one
// tick a row of 882 frames (125 BPM). A loop start kept as a byte would jump back to row 4.
TEST(LongPatterns, ALoopPastRow255ReturnsToItsOwnRow) {
    std::vector<Cell> cells(300);
    cells[260] = {.effect = 0x0E, .parameter = 0x60};
    cells[261] = {.effect = 0x0E, .parameter = 0x61};
    LoadedSong song = loadBytes(XmBuilder().speed(1).pattern(300, cells).build());
    ASSERT_NE(song, nullptr);
    song->profile = &trackerProfile();
    EXPECT_EQ(framesOfPasses(*song, 1, int64_t{1} << 40), 302 * 882);
}

// A header of 0 rows plays the 64 rows of a new pattern, and its packed data fills them: a
// note on row 63 is kept, one on row 64 falls past them. At one tick a row of 882 frames the
// pass lasts those 64 rows and the 2 of the pattern behind it, found past all the data.
TEST(Loader, APatternOfZeroRowsPlays64RowsThatItsDataFills) {
    std::vector<uint8_t> packed(65, 0x80);
    packed[63] = 0x81;
    packed.insert(packed.begin() + 64, 37);
    packed[65] = 0x81;
    packed.insert(packed.begin() + 66, 49);
    LoadedSong song = loadBytes(XmBuilder()
                                    .speed(1)
                                    .orders({0, 1})
                                    .rawPattern(0, packed)
                                    .pattern(2, {{.note = 25}})
                                    .build());
    ASSERT_NE(song, nullptr);
    const Pattern& pattern = song->patterns[0];
    EXPECT_EQ(pattern.fileRowCount, 0);
    ASSERT_EQ(pattern.rowCount, 64);
    EXPECT_EQ(pattern.cells[62].note, 0);
    EXPECT_EQ(pattern.cells[63].note, 37);
    EXPECT_EQ(song->patterns[1].cells[0].note, 25);
    song->profile = &trackerProfile();
    EXPECT_EQ(framesOfPasses(*song, 1, int64_t{1} << 40), (64 + 2) * 882);
}

// Version 0x0102 keeps the headers of all instruments first, then patterns whose row count is
// one byte less one, then the data of all samples.
TEST(Loader, ReadsTheLayoutOfVersion0x0102) {
    xm::Instrument first;
    first.samples = {{.values = {1, 2, 3}}, {.values = {100, -100}, .sixteenBit = true}};
    xm::Instrument second;
    second.samples = {{.values = {-5}, .loopBits = 1, .loopLength = 1}};
    std::vector<Cell> lastRow(99);
    lastRow.push_back({.note = 13, .instrument = 2, .effect = 0x0F, .parameter = 3});
    XmBuilder builder;
    builder.version(0x0102)
        .orders({0, 1})
        .pattern(100, lastRow)
        .pattern(256)
        .instrument(first)
        .instrument({})
        .instrument(second);
    const LoadedSong song = loadBytes(builder.build());
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->patterns[0].rowCount, 100);
    EXPECT_EQ(song->patterns[1].rowCount, 256);
    const PatternCell& cell = song->patterns[0].cells[99];
    EXPECT_EQ(cell.note, 13);
    EXPECT_EQ(cell.instrument, 2);
    EXPECT_EQ(cell.effect, 0x0F);
    EXPECT_EQ(cell.parameter, 3);
    ASSERT_EQ(song->instruments[0].sampleCount, 2);
    EXPECT_EQ(song->instruments[0].samples[0]->data[2], 3 * 256);
    EXPECT_EQ(song->instruments[0].samples[1]->data[1], -100);
    EXPECT_EQ(song->instruments[1].sampleCount, 0);
    const Sample& looped = *song->instruments[2].samples[0];
    EXPECT_EQ(looped.data[0], -5 * 256);
    EXPECT_EQ(looped.loopKind, Sample::forwardLoop);
}

// Other versions below 0x0104 are read as 0x0104.
TEST(Loader, ReadsVersion0x0103AsVersion0x0104) {
    xm::Instrument instrument;
    instrument.samples = {{.values = {4}}};
    const LoadedSong song =
        loadBytes(XmBuilder().version(0x0103).pattern(3).instrument(instrument).build());
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->patterns[0].rowCount, 3);
    EXPECT_EQ(song->instruments[0].samples[0]->data[0], 4 * 256);
}

// A sample without frames has nothing to loop: its loop fields are not checked against it.
TEST(Loader, ASampleWithoutFramesPlaysAsNotLooped) {
    xm::Instrument instrument;
    instrument.samples = {{.loopBits = 1, .loopLength = 318}, {.values = {9}}};
    const LoadedSong song = loadBytes(XmBuilder().pattern(1).instrument(instrument).build());
    ASSERT_NE(song, nullptr);
    const Sample& empty = *song->instruments[0].samples[0];
    EXPECT_EQ(empty.length, 0u);
    EXPECT_EQ(empty.loopKind, Sample::noLoop);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(song->instruments[0].samples[1]->data[0], 9 * 256);
}

}  // namespace
