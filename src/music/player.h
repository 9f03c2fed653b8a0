#pragma once

#include "music/module.h"

namespace platform {
class AudioDevice;
}

// Starts playing module on device from its beginning: renders two seconds ahead, starts the
// device looping the ring and an audio thread that refills it. Stops any earlier playback first.
// False for a null module, without stream callbacks, or when the device does not open.
bool playSong(Module* module, platform::AudioDevice* device);
// Stops whatever plays; false only when module is null.
bool stopSong(Module* module);
// Stops playback and frees module; false only when module is null.
bool releaseSong(Module* module);
// The refill loop: every 5 ms, renders every block the play cursor has left.
void audioThread();
