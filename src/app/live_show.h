#pragma once

#include "app/command_line.h"

// Plays the show on the display (full screen, or in a window) on the performance counter.
// Returns the exit code.
int playLiveShow(const Options& options);
