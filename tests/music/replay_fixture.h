#pragma once

#include <gtest/gtest.h>

#include "music/loaded_song.h"
#include "music/module_player.h"
#include "music/replay.h"
#include "music/xm_builder.h"

constexpr uint8_t noteC4 = 49;  // real note 48 with relative note 0: 8363 Hz
constexpr uint8_t keyOff = 97;

// An 8-bit sample looping over all of its 8 frames, at volume 64 and centre panning.
inline xm::Instrument loopingInstrument() {
    xm::Instrument instrument;
    instrument.samples.push_back({.values = {0, 50, 100, 50, 0, -50, -100, -50},
                                  .loopBits = 1,
                                  .loopStart = 0,
                                  .loopLength = 8});
    return instrument;
}

inline xm::Instrument withSamplePanning(uint8_t panning) {
    xm::Instrument instrument = loopingInstrument();
    instrument.samples[0].panning = panning;
    return instrument;
}

// Loads a built song and drives its replay tick by tick through the player's tables.
class ReplayFixture : public testing::Test {
protected:
    void start(xm::XmBuilder builder) {
        song_ = loadBytes(builder.build(), &error_);
        ASSERT_NE(song_, nullptr) << error_.message();
        resetPlayback(song_.get());
    }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            song_->tickHandler(song_.get());
        }
    }
    Module& song() { return *song_; }
    ChannelState& channel(int index = 0) { return song_->channels[index]; }
    Voice& voice(int index) { return song_->voices[index]; }

    LoadedSong song_;
    LoadError error_;
};
