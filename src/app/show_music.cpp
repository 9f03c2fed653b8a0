#include "app/show_music.h"

#include <cstdio>

#include "app/frame_loop.h"

#include "data/song_data.h"
#include "music/load_song.h"
#include "music/memory_stream.h"
#include "music/offline_render.h"
#include "music/player.h"

namespace {
constexpr int64_t mixRate = 44100;
}

Module* loadShowSong(std::string& error) {
    setMemoryStreamSource(songData, static_cast<int>(songSize));
    useMemoryStream();
    LoadError why;
    Module* song = loadSong("", nullptr, &why);
    if (song == nullptr) {
        error = "the embedded song does not load: " + why.message();
    }
    return song;
}

bool renderShowMusic(const std::string& wavPath, uint32_t lengthMs, std::string& error) {
    Module* song = loadShowSong(error);
    if (song == nullptr) {
        return false;
    }
    const bool rendered =
        renderSongToWav(song, int64_t{lengthMs} * mixRate / 1000, wavPath, &error);
    releaseSong(song);
    return rendered;
}

int writeShowWav(const std::string& wavPath) {
    std::string error;
    if (!renderShowMusic(wavPath, FrameLoop::showLengthMs, error)) {
        std::fprintf(stderr, "quillarven: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
