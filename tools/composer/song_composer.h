#pragma once

#include "xm_song.h"

namespace composer {

// The show's song: the five instruments, the sections written into one score, cut into one
// pattern per order, and the header values the show expects (8 channels, speed 3, 178 BPM,
// linear frequency table, 35 orders, 36 patterns, 128 instruments).
XmSong composeSong();

}  // namespace composer
