#include <gtest/gtest.h>

#include "music/named_case.h"

#include <functional>
#include <map>

#include "music/loaded_song.h"
#include "music/xm_builder.h"
#include "support/case_name.h"

namespace {

using xm::XmBuilder;

// Song header fields sit at 60 + 4 + 2 * index; the first instrument of a song with one
// empty pattern (9 header bytes) begins at 60 + 276 + 9 = 345.
constexpr size_t headerFieldOffset = 64;
constexpr size_t firstInstrument = 345;

xm::Instrument plainInstrument() {
    xm::Instrument instrument;
    instrument.samples.push_back({.values = {1, 2, 3, 4}});
    return instrument;
}

std::vector<uint8_t> withInstrument(xm::Instrument instrument) {
    return XmBuilder().rawPattern(64, {}).instrument(std::move(instrument)).build();
}

std::vector<uint8_t> withEnvelope(xm::Envelope envelope) {
    xm::Instrument instrument = plainInstrument();
    instrument.volume = std::move(envelope);
    return withInstrument(instrument);
}

std::vector<uint8_t> withSample(xm::Sample sample) {
    xm::Instrument instrument;
    instrument.samples.push_back(std::move(sample));
    return withInstrument(instrument);
}

struct MalformedCase {
    const char* name;
    std::function<std::vector<uint8_t>()> build;
    const char* problem;
    int64_t offset;
};

class MalformedFileTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFileTest, IsRejectedWithItsMessage) {
    const MalformedCase& c = GetParam();
    LoadError error;
    EXPECT_EQ(loadBytes(c.build(), &error), nullptr);
    EXPECT_EQ(error.problem, c.problem);
    EXPECT_EQ(error.offset, c.offset);
}

const size_t envelopeOffset = firstInstrument + 29 + 4 + 96;
const size_t firstSampleHeader = firstInstrument + 263;

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFileTest,
    testing::Values(
        MalformedCase{"HugeHeaderSize",
                      [] { return XmBuilder().headerSize(0xFFFFFFF0u).pattern(1).build(); },
                      "header size 4294967280 does not fit the file", 60},
        // A song of no orders has nothing to play: openmpt123 renders 0.1 s of silence or
        // refuses the file, xmp renders nothing.
        MalformedCase{"SongLengthZero", [] { return XmBuilder().songLength(0).build(); },
                      "song length 0 is outside 1 to 256", headerFieldOffset},
        MalformedCase{"SongLengthAbove256", [] { return XmBuilder().songLength(300).build(); },
                      "song length 300 is outside 1 to 256", headerFieldOffset},
        // Two order bytes fit a header of 22 bytes; the real-world file behind this case would
        // otherwise play its pattern data as orders. openmpt123 and xmp refuse that file, whose
        // 210 orders would run past its end; where the bytes behind the header exist, each
        // plays them as orders, to lengths that differ from each other.
        MalformedCase{"SongLengthBeyondTheOrdersTheHeaderHolds",
                      [] { return XmBuilder().headerSize(22).songLength(210).build(); },
                      "song length 210 is more than the 2 orders the header holds",
                      headerFieldOffset},
        MalformedCase{"ThirtyThreeChannels", [] { return XmBuilder().channels(33).build(); },
                      "33 channels (1 to 32 can be played)", headerFieldOffset + 4},
        MalformedCase{"NoChannels", [] { return XmBuilder().channels(0).build(); },
                      "0 channels (1 to 32 can be played)", headerFieldOffset + 4},
        MalformedCase{"TooManyPatterns", [] { return XmBuilder().patternCountField(257).build(); },
                      "257 patterns (at most 256)", headerFieldOffset + 6},
        MalformedCase{"TooManyInstruments",
                      [] { return XmBuilder().instrumentCountField(200).build(); },
                      "200 instruments (at most 128)", headerFieldOffset + 8},
        MalformedCase{"BpmZero", [] { return XmBuilder().bpm(0).build(); },
                      "BPM 0 cannot be played", headerFieldOffset + 14},
        // Fields above 32767 are named as the file gives them, not as negative numbers.
        MalformedCase{"Bpm40000", [] { return XmBuilder().bpm(40000).build(); },
                      "BPM 40000 cannot be played", headerFieldOffset + 14},
        MalformedCase{"FortyThousandChannels", [] { return XmBuilder().channels(40000).build(); },
                      "40000 channels (1 to 32 can be played)", headerFieldOffset + 4},
        MalformedCase{"SongLength40000", [] { return XmBuilder().songLength(40000).build(); },
                      "song length 40000 is outside 1 to 256", headerFieldOffset},
        // A header length past the end of the file is refused, although a reader could take
        // the data to follow the 9 bytes of the header: the damaged files that have one end
        // inside their pattern data, and what is left of them plays as silence.
        MalformedCase{"HugePatternHeaderLength",
                      [] { return XmBuilder().rawPattern(1, {0x80}, 0x80000000u).build(); },
                      "pattern 0: header length 2147483648 does not fit the file", 336},
        MalformedCase{"PatternHeaderLengthBelowNine",
                      [] { return XmBuilder().rawPattern(1, {0x80}, 5).build(); },
                      "pattern 0: header length 5 is shorter than 9 bytes", 336},
        MalformedCase{"MoreSampleHeadersThanTheFileHolds",
                      [] {
                          xm::Instrument instrument = plainInstrument();
                          instrument.sampleCountField = 0xFFFF;
                          return withInstrument(instrument);
                      },
                      "instrument 1: sample headers run past the end of the file",
                      firstInstrument + 263},
        // The same choice for an instrument header size that, read as a signed number, points
        // before the instrument, in a song of no patterns: nothing of it could be played.
        MalformedCase{"InstrumentHeaderSizeBeforeTheInstrument",
                      [] {
                          xm::Instrument instrument = plainInstrument();
                          instrument.headerSize = 0xFFFFFF8Fu;
                          return XmBuilder()
                              .patternCountField(0)
                              .instrument(std::move(instrument))
                              .build();
                      },
                      "instrument 1: header size 4294967183 does not fit the file", 336},
        MalformedCase{"HugeInstrumentHeader",
                      [] {
                          xm::Instrument instrument = plainInstrument();
                          instrument.headerSize = 0x7FFFFFFF;
                          return withInstrument(instrument);
                      },
                      "instrument 1: header size 2147483647 does not fit the file",
                      firstInstrument},
        MalformedCase{
            "ThirteenEnvelopePoints",
            [] {
                return withEnvelope({.points = {{0, 64}, {10, 0}}, .flags = 1, .pointCount = 13});
            },
            "instrument 1: volume envelope has 13 points (at most 12)", envelopeOffset},
        MalformedCase{"EnvelopeLoopOutsideTheEnvelope",
                      [] {
                          return withEnvelope({.points = {{0, 64}, {10, 0}, {20, 32}},
                                               .flags = 5,
                                               .loopStart = 1,
                                               .loopEnd = 3});
                      },
                      "instrument 1: volume envelope: loop 1 to 3 is not inside its 3 points",
                      envelopeOffset},
        MalformedCase{"EnvelopeGoingBackInTime",
                      [] {
                          return withEnvelope({.points = {{0, 64}, {10, 0}, {5, 32}}, .flags = 1});
                      },
                      "instrument 1: volume envelope: point 2 goes back in time",
                      envelopeOffset + 8},
        MalformedCase{
            "LoopPastTheEnd",
            [] {
                return withSample(
                    {.values = {1, 2, 3, 4}, .loopBits = 1, .loopStart = 2, .loopLength = 3});
            },
            "instrument 1 sample 0: loop from 2 of length 3 is not inside its 4 frames",
            firstSampleHeader},
        MalformedCase{"LoopLengthOverflowing32Bits",
                      [] {
                          return withSample({.values = {1, 2, 3, 4},
                                             .loopBits = 1,
                                             .loopStart = 2,
                                             .loopLength = 0xFFFFFFFFu});
                      },
                      "instrument 1 sample 0: loop from 2 of length 4294967295 is not inside its "
                      "4 frames",
                      firstSampleHeader},
        // Five frames take the 16-byte table and three bytes.
        MalformedCase{"AdpcmDataCutShort",
                      [] {
                          return withSample({.packing = 0xAD,
                                             .lengthField = 5,
                                             .rawData = std::vector<uint8_t>(18, 0)});
                      },
                      "instrument 1 sample 0: its 19 bytes of data run past the end of the file",
                      firstSampleHeader + 40},
        MalformedCase{"HugeSampleLength",
                      [] {
                          return withSample({.values = {1, 2}, .lengthField = 0x7FFFFFFF});
                      },
                      "instrument 1 sample 0: its 2147483647 bytes of data run past the end of "
                      "the file",
                      firstSampleHeader + 40}),
    CaseName());

// A song with every kind of block: two patterns, one with data, and two instruments, the
// first with an 8-bit and a 16-bit sample.
XmBuilder fullSong() {
    xm::Instrument first;
    first.samples = {{.values = {1, 2, 3}}, {.values = {100, -100}, .sixteenBit = true}};
    xm::Instrument second;
    second.samples = {{.values = {5, 6, 7, 8}}};
    XmBuilder builder;
    builder.channels(2)
        .orders({0, 1})
        .pattern(4, {{.note = 49, .instrument = 1}})
        .rawPattern(2, {})
        .instrument(first)
        .instrument(second);
    return builder;
}

// Where the file is cut decides what is missing: a header or data block that runs past the
// end rejects the file, while a file that ends where an instrument begins holds that
// instrument and the ones after it as empty ones, as trackers that drop trailing empty
// instruments write them (an empty problem below).
TEST(TruncatedFile, EveryHeaderBoundaryIsRejectedOrLeavesTheRestEmpty) {
    const std::map<std::string, std::string> expectedProblems = {
        {"song header", "song header runs past the end of the file"},
        {"pattern 0 header", "pattern 0: header runs past the end of the file"},
        {"pattern 0 data", "pattern 0: its 12 bytes of data run past the end of the file"},
        {"pattern 1 header", "pattern 1: header runs past the end of the file"},
        {"instrument 1 header", ""},
        {"instrument 1 sample headers",
         "instrument 1: sample headers run past the end of the file"},
        {"instrument 1 sample 0 data",
         "instrument 1 sample 0: its 3 bytes of data run past the end of the file"},
        {"instrument 1 sample 1 data",
         "instrument 1 sample 1: its 4 bytes of data run past the end of the file"},
        {"instrument 2 header", ""},
        {"instrument 2 sample headers",
         "instrument 2: sample headers run past the end of the file"},
        {"instrument 2 sample 0 data",
         "instrument 2 sample 0: its 4 bytes of data run past the end of the file"},
        {"end of file", ""},
    };
    XmBuilder builder = fullSong();
    const std::vector<uint8_t> whole = builder.build();
    ASSERT_EQ(builder.boundaries().size(), expectedProblems.size());
    for (const xm::Boundary& boundary : builder.boundaries()) {
        SCOPED_TRACE(boundary.name);
        ASSERT_TRUE(expectedProblems.contains(boundary.name));
        const std::string& expected = expectedProblems.at(boundary.name);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + boundary.offset);
        LoadError error;
        const LoadedSong song = loadBytes(cut, &error);
        if (!expected.empty()) {
            EXPECT_EQ(song, nullptr);
            EXPECT_EQ(error.problem, expected);
            EXPECT_EQ(error.offset, static_cast<int64_t>(boundary.offset));
            continue;
        }
        ASSERT_NE(song, nullptr) << error.message();
        ASSERT_EQ(song->instrumentCount, 2);
        const int present = boundary.name == "instrument 1 header"   ? 0
                            : boundary.name == "instrument 2 header" ? 1
                                                                     : 2;
        const int sampleCounts[] = {2, 1};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(song->instruments[i].sampleCount, i < present ? sampleCounts[i] : 0) << i;
        }
    }
}

// One byte short of any boundary, the file ends inside a header or data block.
TEST(TruncatedFile, CutsInsideBlocksAreRejected) {
    XmBuilder builder = fullSong();
    const std::vector<uint8_t> whole = builder.build();
    for (const xm::Boundary& boundary : builder.boundaries()) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + boundary.offset - 1);
        LoadError error;
        EXPECT_EQ(loadBytes(cut, &error), nullptr) << boundary.name;
        EXPECT_FALSE(error.problem.empty()) << boundary.name;
    }
}

}  // namespace
