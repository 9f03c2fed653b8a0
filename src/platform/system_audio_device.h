#pragma once

#include <memory>

#include "platform/audio_device.h"

namespace platform {

// The system's sound output (SDL's audio on Linux, WinMM's waveform output on Windows), not
// yet open.
std::unique_ptr<AudioDevice> makeSystemAudioDevice();

}  // namespace platform
