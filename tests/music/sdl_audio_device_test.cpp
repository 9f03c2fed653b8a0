// Plays a song through the SDL device on SDL's disk driver, which writes what it is fed to a
// file at the pace of real playback, and compares that with the offline render: past the first
// pass through the ring, so the refills and the wrap are in it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "music/loaded_song.h"
#include "music/offline_render.h"
#include "music/xm_builder.h"
#include "platform/sdl/sdl_audio_device.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> songBytes() {
    xm::Instrument instrument;
    instrument.samples.push_back({.values = {0, 90, 120, 90, 0, -90, -120, -90},
                                  .loopBits = 1,
                                  .loopStart = 0,
                                  .loopLength = 8});
    std::vector<xm::Cell> cells;
    for (int row = 0; row < 64; ++row) {
        cells.push_back({.note = static_cast<uint8_t>(37 + row % 12), .instrument = 1});
    }
    return xm::XmBuilder().speed(2).bpm(150).pattern(64, cells).instrument(instrument).build();
}

TEST(SdlAudioDevice, PlaysTheRingAsTheOfflineRenderSoundsPastItsFirstPass) {
    const fs::path file =
        fs::temp_directory_path() / ("quillarven-sdl-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    const std::vector<uint8_t> bytes = songBytes();
    std::vector<uint8_t> expected;
    {
        const LoadedSong song = loadBytes(bytes);
        renderSong(song.get(), 3 * 44100, [&](const int16_t* frames, int count) {
            const auto* raw = reinterpret_cast<const uint8_t*>(frames);
            expected.insert(expected.end(), raw, raw + 4 * count);
            return true;
        });
    }
    const LoadedSong song = loadBytes(bytes);
    platform::SdlAudioDevice device;
    if (!playSong(song.get(), &device)) {
        GTEST_SKIP() << "SDL's disk audio driver is not available";
    }
    // Two and a half seconds: the ring holds a little over two.
    const uint64_t wanted = 110250 * 4;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (device.playedBytes() < wanted) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stopSong(song.get());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    fs::remove(file);
    // While paused, before play and after stop, the driver writes silence of its own; the song
    // too begins silent, so both are compared from their first sound on.
    auto firstSound = [](const std::vector<uint8_t>& audio) {
        return std::find_if(audio.begin(), audio.end(), [](uint8_t b) { return b != 0; });
    };
    const auto played = firstSound(written);
    const auto rendered = firstSound(expected);
    const auto compared = static_cast<std::ptrdiff_t>(wanted) - (rendered - expected.begin());
    ASSERT_GE(written.end() - played, compared);
    EXPECT_TRUE(std::equal(played, played + compared, rendered));
}

// SDL's disk driver with a file it cannot create: SDL's audio starts, but no device opens.
// Taking the audio down waits for SDL's device watch thread, so it is left to close.
TEST(SdlAudioDevice, AFailedOpenLeavesSdlsAudioUpUntilClosed) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/quillarven.raw", 1);
    void* const sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(sdl, nullptr);
    const auto wasInit = reinterpret_cast<decltype(&SDL_WasInit)>(dlsym(sdl, "SDL_WasInit"));
    const auto driverCount =
        reinterpret_cast<decltype(&SDL_GetNumAudioDrivers)>(dlsym(sdl, "SDL_GetNumAudioDrivers"));
    const auto driverName =
        reinterpret_cast<decltype(&SDL_GetAudioDriver)>(dlsym(sdl, "SDL_GetAudioDriver"));
    ASSERT_TRUE(wasInit && driverCount && driverName);
    bool hasDisk = false;
    for (int i = 0; i < driverCount(); ++i) {
        hasDisk = hasDisk || std::string(driverName(i)) == "disk";
    }
    if (!hasDisk) {
        GTEST_SKIP() << "SDL has no disk audio driver";
    }
    platform::SdlAudioDevice device;
    EXPECT_FALSE(device.open(44100));
    EXPECT_NE(wasInit(SDL_INIT_AUDIO), 0u);
    device.close();
    EXPECT_EQ(wasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
