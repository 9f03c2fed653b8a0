#pragma once

#include <cstdint>
#include <ostream>

#include "music/module.h"

// What `info` prints: the song header, every instrument's samples and one pass's duration.
void printSongInfo(const Module& module, int64_t passFrames, std::ostream& out);
