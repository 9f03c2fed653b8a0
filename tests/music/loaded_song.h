#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "music/load_song.h"
#include "music/module.h"
#include "music/player.h"

// A song loaded from bytes through the in-memory stream, released when it goes.
struct SongRelease {
    void operator()(Module* module) const { releaseSong(module); }
};
using LoadedSong = std::unique_ptr<Module, SongRelease>;

// The bytes must outlive nothing but the call: the loader copies all it keeps.
LoadedSong loadBytes(const std::vector<uint8_t>& bytes, LoadError* error = nullptr,
                     SampleLoader sampleLoader = nullptr);
