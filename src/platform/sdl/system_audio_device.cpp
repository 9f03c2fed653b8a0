#include "platform/system_audio_device.h"

#include "platform/sdl/sdl_audio_device.h"

namespace platform {

std::unique_ptr<AudioDevice> makeSystemAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace platform
