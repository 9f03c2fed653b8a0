// Seconds of audio the player mixes per CPU second: for a song that keeps all 32 channels
// sounding, with every row's new notes leaving the old ones to ramp down in the alternate
// voices (64 voices in all), and for any XM files named with --xm=FILE.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/load_song.h"
#include "music/memory_stream.h"
#include "music/mixer.h"
#include "music/module_player.h"
#include "music/player.h"
#include "music/xm_builder.h"

namespace {

std::vector<uint8_t> allChannelsSong() {
    xm::Instrument instrument;
    std::vector<int> wave;
    for (int k = 0; k < 1000; ++k) {
        wave.push_back((k * 7919) % 2001 - 1000);
    }
    instrument.samples.push_back({.values = wave,
                                  .sixteenBit = true,
                                  .loopBits = 1,
                                  .loopStart = 100,
                                  .loopLength = 900,
                                  .volume = 16});
    std::vector<xm::Cell> cells;
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 32; ++channel) {
            cells.push_back(
                {.note = static_cast<uint8_t>(25 + (row * 5 + channel * 3) % 48), .instrument = 1});
        }
    }
    return xm::XmBuilder()
        .channels(32)
        .speed(3)
        .bpm(125)
        .pattern(64, cells)
        .instrument(instrument)
        .build();
}

void mixSong(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    setMemoryStreamSource(bytes.data(), static_cast<int>(bytes.size()));
    useMemoryStream();
    LoadError error;
    Module* module = loadSong("", nullptr, &error);
    if (!module) {
        state.SkipWithError(error.message().c_str());
        return;
    }
    ModulePlayer& player = modulePlayer();
    player.start(module);
    player.allocateBuffers();
    int64_t frames = 0;
    for (auto _ : state) {
        renderBlock();
        frames += player.blockFrames;
    }
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter(
        static_cast<double>(frames) / ModulePlayer::mixRate, benchmark::Counter::kIsRate);
    releaseSong(module);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<uint8_t> fixture = allChannelsSong();
    benchmark::RegisterBenchmark("Mix/AllChannels",
                                 [](benchmark::State& state) { mixSong(state, fixture); });
    static std::vector<std::vector<uint8_t>> files;
    std::vector<char*> remaining;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--xm=", 5) == 0) {
            const std::string path = argv[i] + 5;
            files.push_back(readFile(path));
            benchmark::RegisterBenchmark(("Mix/" + path).c_str(),
                                         [index = files.size() - 1](benchmark::State& state) {
                                             mixSong(state, files[index]);
                                         });
        } else {
            remaining.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(remaining.size());
    benchmark::Initialize(&count, remaining.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
