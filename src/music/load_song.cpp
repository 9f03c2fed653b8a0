#include "music/load_song.h"

#include "music/player.h"
#include "music/song_parser.h"
#include "music/stream_callbacks.h"
#include "music/stream_reader.h"

std::string LoadError::message() const {
    return problem + " (at byte " + std::to_string(offset) + ")";
}

Module* loadSong(const char* name, SampleLoader sampleLoader, LoadError* error) {
    const StreamCallbacks* callbacks = streamCallbacks();
    void* stream = callbacks ? callbacks->open(name) : nullptr;
    if (!stream) {
        if (error) {
            *error = {callbacks ? "cannot open the song" : "no stream callbacks installed", 0};
        }
        return nullptr;
    }
    auto* module = new Module{};
    module->sampleLoader = sampleLoader;
    StreamReader reader(*callbacks, stream);
    const bool parsed = SongParser(reader, *module).parse();
    callbacks->close(stream);
    if (parsed) {
        return module;
    }
    if (error) {
        *error = {reader.problem(), reader.problemOffset()};
    }
    releaseSong(module);
    return nullptr;
}
