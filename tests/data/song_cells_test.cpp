// The embedded song as our loader reads it: what its cells ask of the replay engine.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "data/embedded_song.h"
#include "music/module.h"

namespace {

constexpr int songChannels = 8;
constexpr int synthesisedInstruments = 5;

// Calls visit for every cell of every pattern the order list plays, in playing order.
void forEachPlayedCell(
    const std::function<void(int order, int row, int channel, const PatternCell&)>& visit) {
    const Module& song = *embeddedSong();
    for (int order = 0; order < song.songLength; ++order) {
        const Pattern& pattern = song.patterns[song.orderTable[order]];
        for (int row = 0; row < pattern.rowCount; ++row) {
            for (int channel = 0; channel < song.channelCount; ++channel) {
                visit(order, row, channel, pattern.cells[row * song.channelCount + channel]);
            }
        }
    }
}

// The volume-column bytes that every XM player treats alike and our engine plays: set volume,
// fine slides (row tick only) and set panning. The other slides act on the row tick too in our
// engine and not elsewhere; vibrato and portamento are not played.
bool volumeColumnAllowed(uint8_t v) {
    return v == 0 || (v >= 0x10 && v <= 0x50) || (v >= 0x80 && v <= 0x9F) ||
           (v >= 0xC0 && v <= 0xCF);
}

// Arpeggio (0xy, 000 being no command), volume slide (A), speed or tempo (F, never F00, which
// stops other players) and key-off (K00: other players key off at tick xx, ours on the row).
bool effectAllowed(uint8_t effect, uint8_t parameter) {
    switch (effect) {
        case 0x0:
        case 0xA:
            return true;
        case 0xF:
            return parameter != 0;
        case 0x14:
            return parameter == 0;
        default:
            return false;
    }
}

TEST(SongCells, UseOnlyWhatTheReplayEnginePlays) {
    std::ostringstream offenders;
    int count = 0;
    forEachPlayedCell([&](int order, int row, int channel, const PatternCell& cell) {
        const bool noteAllowed = cell.note <= 96 || cell.note == PatternCell::keyOffNote;
        const bool allowed = noteAllowed && cell.instrument <= synthesisedInstruments &&
                             volumeColumnAllowed(cell.volume) &&
                             effectAllowed(cell.effect, cell.parameter);
        if (!allowed && count++ < 10) {
            offenders << " order " << order << " row " << row << " channel " << channel;
        }
    });
    EXPECT_EQ(count, 0) << "cells with other commands:" << offenders.str();
}

TEST(SongCells, EveryChannelPlaysNotes) {
    std::vector<int> notes(songChannels, 0);
    ASSERT_EQ(embeddedSong()->channelCount, songChannels);
    forEachPlayedCell([&](int, int, int channel, const PatternCell& cell) {
        notes[channel] += cell.note >= 1 && cell.note <= 96;
    });
    for (int channel = 0; channel < songChannels; ++channel) {
        EXPECT_GT(notes[channel], 0) << "channel " << channel;
    }
}

TEST(SongCells, EverySynthesisedSampleIsPlayed) {
    std::set<int> played;
    forEachPlayedCell([&](int, int, int, const PatternCell& cell) {
        if (cell.note >= 1 && cell.note <= 96 && cell.instrument != 0) {
            played.insert(cell.instrument);
        }
    });
    EXPECT_EQ(played, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(SongCells, FiveInstrumentsHaveOneSampleEachAndTheRestNone) {
    const Module& song = *embeddedSong();
    ASSERT_EQ(song.instrumentCount, 128);
    for (int i = 0; i < song.instrumentCount; ++i) {
        const Instrument& instrument = song.instruments[i];
        if (i < synthesisedInstruments) {
            ASSERT_EQ(instrument.sampleCount, 1) << "instrument " << i + 1;
            EXPECT_GT(instrument.samples[0]->length, 0u) << "instrument " << i + 1;
        } else {
            EXPECT_EQ(instrument.sampleCount, 0) << "instrument " << i + 1;
        }
    }
}

TEST(SongCells, EveryPatternHas64Rows) {
    const Module& song = *embeddedSong();
    ASSERT_EQ(song.patternCount, 36);
    for (int p = 0; p < song.patternCount; ++p) {
        EXPECT_EQ(song.patterns[p].rowCount, 64) << "pattern " << p;
    }
}

// Sections are four orders long (the last one three); no two may play the same cells.
TEST(SongCells, NoTwoSectionsOfFourOrdersAreTheSame) {
    std::vector<std::vector<uint8_t>> sections((embeddedSong()->songLength + 3) / 4);
    forEachPlayedCell([&](int order, int, int, const PatternCell& cell) {
        const uint8_t bytes[] = {cell.note, cell.instrument, cell.volume, cell.effect,
                                 cell.parameter};
        sections[order / 4].insert(sections[order / 4].end(), std::begin(bytes), std::end(bytes));
    });
    for (std::size_t a = 0; a < sections.size(); ++a) {
        for (std::size_t b = a + 1; b < sections.size(); ++b) {
            EXPECT_NE(sections[a], sections[b]) << "sections " << a << " and " << b;
        }
    }
}

}  // namespace
