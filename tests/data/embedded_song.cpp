#include "embedded_song.h"

#include "data/song_data.h"
#include "music/load_song.h"
#include "music/memory_stream.h"
#include "music/offline_render.h"

namespace {

constexpr int64_t showFrames = 94 * int64_t{mixRate};

}  // namespace

Module* embeddedSong() {
    static Module* const song = [] {
        setMemoryStreamSource(songData, static_cast<int>(songSize));
        useMemoryStream();
        return loadSong("", nullptr);
    }();
    return song;
}

const std::vector<int16_t>& renderedShow() {
    static const std::vector<int16_t> samples = [] {
        std::vector<int16_t> out;
        out.reserve(showFrames * 2);
        renderSong(embeddedSong(), showFrames, [&out](const int16_t* frames, int frameCount) {
            out.insert(out.end(), frames, frames + 2 * frameCount);
            return true;
        });
        return out;
    }();
    return samples;
}
