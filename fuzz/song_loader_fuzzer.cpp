// Arbitrary bytes as a song: it loads or is refused; when it loads, a few seconds of it are
// rendered and it is released.
#include <cstddef>
#include <cstdint>

#include "music/load_song.h"
#include "music/memory_stream.h"
#include "music/offline_render.h"
#include "music/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) {
        return 0;
    }
    setMemoryStreamSource(data, static_cast<int>(size));
    useMemoryStream();
    Module* song = loadSong("", nullptr);
    if (song != nullptr) {
        constexpr int64_t threeSeconds = 3 * 44100;
        renderSong(song, threeSeconds, [](const int16_t*, int) { return true; });
        releaseSong(song);
    }
    return 0;
}
