#include "platform/system_audio_device.h"

#include "platform/win32/wave_out_audio_device.h"

namespace platform {

std::unique_ptr<AudioDevice> makeSystemAudioDevice() {
    return std::make_unique<WaveOutAudioDevice>();
}

}  // namespace platform
