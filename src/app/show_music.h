#pragma once

#include <cstdint>
#include <string>

struct Module;

// The embedded song, loaded through the in-memory stream callbacks; null when it does not load
// (the show then runs silent), with the reason in `error`.
Module* loadShowSong(std::string& error);

// Renders the show's music from its first frame, as the show's player would, into a WAV file.
bool renderShowMusic(const std::string& wavPath, uint32_t lengthMs, std::string& error);

// --wav: the show's first 94 s of music. Returns the exit code.
int writeShowWav(const std::string& wavPath);
