#pragma once

#include <cstdint>

// Renders the player's write block: runs the replay engine tick by tick inside it, mixes all
// voices into the block's region of the mix buffer and converts that into the output ring.
void renderBlock();
// Adds frameCount stereo frames of every sounding voice to destination.
void mixVoices(float* destination, int frameCount);
// Rounds each of frameCount * 2 floats to the nearest integer, ties to even, and clips it to
// the 16-bit range.
void convertBlock(int16_t* destination, const float* source, int frameCount);
