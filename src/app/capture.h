#pragma once

#include "app/command_line.h"

// Renders the show headlessly on the virtual clock of --frames and its music offline, and
// encodes both into a video with ffmpeg. Returns the exit code.
int captureVideo(const Options& options);
