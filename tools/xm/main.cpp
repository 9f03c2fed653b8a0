// quillarven-xm: renders, describes and plays XM modules with the show's own player.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "music/module_player.h"
#include "music/offline_render.h"
#include "music/player.h"
#include "music/wav_writer.h"
#include "platform/sdl_audio_device.h"
#include "song_file.h"
#include "song_info.h"

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr const char* usageText =
    "usage: quillarven-xm render IN.xm OUT.wav [--seconds S]\n"
    "       quillarven-xm info IN.xm\n"
    "       quillarven-xm play IN.xm\n";

std::atomic<bool> interrupted{false};

int usage(const std::string& problem) {
    std::cerr << "quillarven-xm: " << problem << "\n" << usageText;
    return exitUsage;
}

int failure(const std::string& problem) {
    std::cerr << "quillarven-xm: " << problem << "\n";
    return exitFailure;
}

// Loads path and runs command on its song; a file that does not load exits 1 with the reason.
template <class Command>
int withSong(const char* path, Command command) {
    SongFile song;
    std::string error;
    if (!song.load(path, error)) {
        return failure(error);
    }
    return command(song.module());
}

bool parseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && seconds >= 0 &&
           seconds * ModulePlayer::mixRate <= double(WavWriter::maxFrames);
}

int render(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        return usage("render takes IN.xm OUT.wav [--seconds S]");
    }
    double seconds = 0;
    const bool timed = argc == 6;
    if (timed && (std::string(argv[4]) != "--seconds" || !parseSeconds(argv[5], seconds))) {
        return usage("render: expected --seconds with a non-negative number of seconds");
    }
    return withSong(argv[2], [&](Module* module) {
        const int64_t frames = timed ? static_cast<int64_t>(seconds * ModulePlayer::mixRate)
                                     : songPassFrames(module, WavWriter::maxFrames);
        std::string error;
        return renderSongToWav(module, frames, argv[3], &error) ? 0 : failure(error);
    });
}

int info(int argc, char** argv) {
    if (argc != 3) {
        return usage("info takes IN.xm");
    }
    return withSong(argv[2], [](Module* module) {
        printSongInfo(*module, songPassFrames(module, WavWriter::maxFrames), std::cout);
        return 0;
    });
}

// Plays through the device until one pass through the order list is heard, or Ctrl-C.
int playToTheEnd(Module* module) {
    const int64_t passFrames = songPassFrames(module, WavWriter::maxFrames);
    platform::SdlAudioDevice device;
    if (!playSong(module, &device)) {
        return failure("no audio device could be opened");
    }
    std::signal(SIGINT, [](int) { interrupted = true; });
    while (!interrupted) {
        const auto framesPlayed = static_cast<int64_t>(device.playedBytes() / 4);
        if (framesPlayed >= passFrames) {
            break;
        }
        const int64_t heard = framesPlayed * 1000 / ModulePlayer::mixRate;
        std::fprintf(stderr, "\r%lld:%02lld / %lld:%02lld  ", static_cast<long long>(heard / 60000),
                     static_cast<long long>(heard / 1000 % 60),
                     static_cast<long long>(passFrames / ModulePlayer::mixRate / 60),
                     static_cast<long long>(passFrames / ModulePlayer::mixRate % 60));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "\n");
    stopSong(module);
    return 0;
}

int play(int argc, char** argv) {
    if (argc != 3) {
        return usage("play takes IN.xm");
    }
    return withSong(argv[2], [](Module* module) { return playToTheEnd(module); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "render") {
        return render(argc, argv);
    }
    if (command == "info") {
        return info(argc, argv);
    }
    if (command == "play") {
        return play(argc, argv);
    }
    return usage(command.empty() ? "no command given" : "unknown command " + command);
}
