#include "music/loaded_song.h"

#include "music/memory_stream.h"

LoadedSong loadBytes(const std::vector<uint8_t>& bytes, LoadError* error,
                     SampleLoader sampleLoader) {
    setMemoryStreamSource(bytes.data(), static_cast<int>(bytes.size()));
    useMemoryStream();
    return LoadedSong(loadSong("", sampleLoader, error));
}
