#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "music/loaded_song.h"
#include "music/module_player.h"
#include "music/offline_render.h"
#include "music/stream_callbacks.h"
#include "music/xm_builder.h"
#include "platform/memory_audio_device.h"

namespace {

constexpr int blockFrames = 884;
constexpr int ringFrames = 100 * blockFrames;

// A song that sounds from its first frame to well past two rings: a looping note per row.
std::vector<uint8_t> songBytes() {
    xm::Instrument instrument;
    std::vector<int> wave;
    for (int k = 0; k < 64; ++k) {
        wave.push_back((k * 37) % 200 - 100);
    }
    instrument.samples.push_back({.values = wave, .loopBits = 1, .loopStart = 0, .loopLength = 64});
    std::vector<xm::Cell> cells;
    for (int row = 0; row < 64; ++row) {
        cells.push_back({.note = static_cast<uint8_t>(30 + row % 24), .instrument = 1});
    }
    return xm::XmBuilder().speed(3).bpm(178).pattern(64, cells).instrument(instrument).build();
}

std::vector<int16_t> offlineFrames(int64_t frames) {
    const LoadedSong song = loadBytes(songBytes());
    std::vector<int16_t> out;
    renderSong(song.get(), frames, [&](const int16_t* data, int count) {
        out.insert(out.end(), data, data + 2 * count);
        return true;
    });
    return out;
}

// Waits until the audio thread has asked for the position twice more: the first of those
// polls saw the position the test set, and rendered all it had to before the second.
void waitForRefill(const platform::MemoryAudioDevice& device) {
    const uint64_t seen = device.positionQueries();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device.positionQueries() < seen + 2) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the audio thread never polled";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool blockEquals(const int16_t* ring, int block, const std::vector<int16_t>& song, int songBlock) {
    return std::equal(ring + 2 * block * blockFrames, ring + 2 * (block + 1) * blockFrames,
                      song.begin() + 2 * songBlock * blockFrames);
}

class Player : public testing::Test {
protected:
    void SetUp() override {
        expected_ = offlineFrames(int64_t{3} * ringFrames);
        song_ = loadBytes(songBytes());
        ASSERT_NE(song_, nullptr);
    }

    std::vector<int16_t> expected_;
    platform::MemoryAudioDevice device_;  // outlives the song, whose release closes it
    LoadedSong song_;
};

TEST_F(Player, TheFirstAudibleFrameIsTheStartOfTheSong) {
    ASSERT_TRUE(playSong(song_.get(), &device_));
    ASSERT_TRUE(device_.isPlaying());
    EXPECT_EQ(device_.sampleRate(), 44100);
    ASSERT_EQ(device_.ringFrames(), ringFrames);
    const int16_t* ring = device_.ring();
    for (int block = 0; block < 100; ++block) {
        EXPECT_TRUE(blockEquals(ring, block, expected_, block)) << block;
    }
    EXPECT_TRUE(stopSong(song_.get()));
    EXPECT_FALSE(device_.isOpen());
    EXPECT_FALSE(device_.isPlaying());
}

TEST_F(Player, TheThreadRefillsEveryBlockTheCursorLeftAndNeverTheOneUnderIt) {
    ASSERT_TRUE(playSong(song_.get(), &device_));
    const int16_t* ring = device_.ring();
    // The cursor inside block 3: blocks 0 to 2 now hold the song's blocks 100 to 102.
    device_.setPlayedBytes((3 * blockFrames + 10) * 4);
    waitForRefill(device_);
    for (int block = 0; block < 3; ++block) {
        EXPECT_TRUE(blockEquals(ring, block, expected_, 100 + block)) << block;
    }
    EXPECT_TRUE(blockEquals(ring, 3, expected_, 3));
    // A whole pass later, inside block 1: blocks 3 to 99 and 0 are refilled, in that order.
    device_.setPlayedBytes(uint64_t{ringFrames + blockFrames + 5} * 4);
    waitForRefill(device_);
    for (int block = 3; block < 100; ++block) {
        EXPECT_TRUE(blockEquals(ring, block, expected_, 100 + block)) << block;
    }
    EXPECT_TRUE(blockEquals(ring, 0, expected_, 200));
    EXPECT_TRUE(blockEquals(ring, 1, expected_, 101));
    EXPECT_TRUE(releaseSong(song_.release()));
}

TEST_F(Player, WithoutStreamCallbacksItStopsTheEarlierPlaybackAndOpensNothing) {
    ASSERT_TRUE(playSong(song_.get(), &device_));
    setStreamCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    platform::MemoryAudioDevice second;
    EXPECT_FALSE(playSong(song_.get(), &second));
    EXPECT_FALSE(device_.isOpen());
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(modulePlayer().module, nullptr);
}

TEST_F(Player, ADeviceThatDoesNotOpenLeavesTheSongCurrentAndSilent) {
    device_.refuseOpen(true);
    EXPECT_FALSE(playSong(song_.get(), &device_));
    EXPECT_EQ(modulePlayer().module, song_.get());
    EXPECT_EQ(modulePlayer().outputBuffer, nullptr);
    EXPECT_FALSE(modulePlayer().thread.joinable());
    EXPECT_TRUE(stopSong(song_.get()));
    EXPECT_EQ(modulePlayer().module, nullptr);
}

TEST_F(Player, PlayingAgainRestartsTheSong) {
    ASSERT_TRUE(playSong(song_.get(), &device_));
    device_.setPlayedBytes(10 * blockFrames * 4);
    waitForRefill(device_);
    platform::MemoryAudioDevice second;
    ASSERT_TRUE(playSong(song_.get(), &second));
    EXPECT_FALSE(device_.isOpen());
    EXPECT_TRUE(blockEquals(second.ring(), 0, expected_, 0));
    EXPECT_TRUE(stopSong(song_.get()));
    EXPECT_FALSE(second.isOpen());
}

// A device that stops delivering (its position never moves) leaves the thread polling; a stop
// request still ends it at its next poll. A few milliseconds are expected; the bound only tells
// a stuck thread from a slow machine.
TEST_F(Player, AStopEndsTheThreadWhenTheDeviceHasStalled) {
    ASSERT_TRUE(playSong(song_.get(), &device_));
    device_.setPlayedBytes(5 * blockFrames * 4);
    waitForRefill(device_);
    waitForRefill(device_);  // the position stays put: the thread goes on polling
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(stopSong(song_.get()));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    EXPECT_FALSE(modulePlayer().thread.joinable());
    EXPECT_FALSE(device_.isOpen());
}

TEST(PlayerNull, NullSongsAreRefused) {
    platform::MemoryAudioDevice device;
    EXPECT_FALSE(playSong(nullptr, &device));
    EXPECT_FALSE(stopSong(nullptr));
    EXPECT_FALSE(releaseSong(nullptr));
    EXPECT_FALSE(device.isOpen());
}

}  // namespace
