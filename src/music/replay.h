#pragma once

#include "music/module.h"

// Resets the song position, the voices and the channels before the first tick.
void resetPlayback(Module* module);
// Sets the tempo: about 2.5 * mix rate / bpm output frames per tick (619 at 178, 882 at 125).
void setBpm(Module* module, int bpm);
// One tick of the song; the loader installs it as the module's tickHandler.
void processTick(Module* module);
