#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "data/embedded_song.h"
#include "music/offline_render.h"
#include "music/player.h"
#include "platform/system_audio_device.h"

// The system's waveform output under Wine. Each suite needs the Wine set-up that
// wave_out_test.sh makes for it: no sound driver at all (WithoutDevice), or Wine's ALSA driver
// with ALSA's default output written to a file (Recorded).

namespace {

constexpr int frameBytes = 4;

TEST(WaveOutWithoutDevice, OpenFailsAndCloseDoesNothing) {
    const auto device = platform::makeSystemAudioDevice();
    device->close();
    EXPECT_FALSE(device->open(mixRate));
    device->close();
    device->close();
    EXPECT_FALSE(device->open(mixRate));
    EXPECT_EQ(device->playedBytes(), 0u);
    device->reset();
}

TEST(WaveOutWithoutDevice, TheSongDoesNotStart) {
    Module* song = embeddedSong();
    ASSERT_NE(song, nullptr);
    const auto device = platform::makeSystemAudioDevice();
    EXPECT_FALSE(playSong(song, device.get()));
    EXPECT_TRUE(stopSong(song));
    EXPECT_FALSE(playSong(song, device.get()));
    EXPECT_TRUE(stopSong(song));
}

std::vector<int16_t> renderedStart(Module* song, int64_t frames) {
    std::vector<int16_t> samples;
    renderSong(song, frames, [&samples](const int16_t* block, int blockFrames) {
        samples.insert(samples.end(), block, block + 2 * blockFrames);
        return true;
    });
    return samples;
}

std::vector<int16_t> readRecording(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<uint8_t>(bytes[2 * i]);
        const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<int16_t>(low | (high << 8));
    }
    return samples;
}

int64_t firstDifference(const std::vector<int16_t>& received, const std::vector<int16_t>& expected,
                        int64_t frames) {
    for (int64_t frame = 0; frame < frames; ++frame) {
        if (received[2 * frame] != expected[2 * frame] ||
            received[2 * frame + 1] != expected[2 * frame + 1]) {
            return frame;
        }
    }
    return -1;
}

// Plays the song until the device says four seconds were played, twice the player's ring, so
// the recording holds blocks the feeding thread rendered while the device played, not only the
// pre-filled ring. What ALSA's file output holds just before the stop is what the device was
// given while the song played: that part must be the song's own frames. What comes after it is
// not checked: Wine's position counts what its audio buffer took from the ring, waveOutReset
// drops what that buffer and ALSA's still hold, and between the stop and the reset inside
// waveOutReset Wine's ALSA timer may write a period of silence (its lead-in for a buffer that
// ran low), which the reset then lets through to the file.
TEST(WaveOutRecorded, TheDeviceReceivesTheSongsOwnSamplesInOrder) {
    const char* recording = std::getenv("QV_WAVE_RECORDING");
    ASSERT_NE(recording, nullptr) << "wave_out_test.sh recorded sets the recording's path";
    constexpr int64_t playedFrames = 4 * int64_t{mixRate};
    constexpr int64_t recordedAtLeast = 3 * int64_t{mixRate};
    constexpr int64_t renderedFrames = 10 * int64_t{mixRate};
    Module* song = embeddedSong();
    ASSERT_NE(song, nullptr);
    const std::vector<int16_t> expected = renderedStart(song, renderedFrames);

    const auto device = platform::makeSystemAudioDevice();
    ASSERT_TRUE(playSong(song, device.get())) << "no waveform output opened";
    // Only a guard against a device whose position never moves; the order and content of the
    // bytes are what is checked, not how fast the device plays them.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    uint64_t played = 0;
    while ((played = device->playedBytes()) < playedFrames * frameBytes &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<int16_t> whilePlaying = readRecording(recording);
    stopSong(song);
    ASSERT_GE(played, static_cast<uint64_t>(playedFrames * frameBytes))
        << "the device's position stopped";

    const auto receivedFrames = static_cast<int64_t>(whilePlaying.size() / 2);
    ASSERT_GE(receivedFrames, recordedAtLeast) << "of " << played / frameBytes << " played";
    const int64_t compared = std::min(receivedFrames, renderedFrames);
    EXPECT_EQ(firstDifference(whilePlaying, expected, compared), -1)
        << "of " << compared << " frames compared";
}

}  // namespace
