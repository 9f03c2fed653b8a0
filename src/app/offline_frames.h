#pragma once

#include "app/command_line.h"

// Renders the show on the headless display with the virtual clock timeMs = frame * 1000 / fps,
// every frame from the first, and writes the selected frames as PNG files. Returns the exit code.
int renderFrames(const Options& options);
