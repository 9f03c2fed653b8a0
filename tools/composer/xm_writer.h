#pragma once

#include <cstdint>
#include <vector>

#include "xm_song.h"

namespace composer {

// Serialises a song in the XM 1.04 layout: header, order table, packed patterns, instruments
// with their sample headers and delta-coded 16-bit sample data. The output depends only on the
// song, byte for byte.
std::vector<std::uint8_t> writeXm(const XmSong& song);

}  // namespace composer
