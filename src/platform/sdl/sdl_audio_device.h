#pragma once

#include <cstdint>

#include "platform/audio_device.h"

namespace platform {

struct SdlAudioLibrary;

// Plays the ring from SDL's audio callback; SDL is loaded when the device is first opened. The
// callback runs under SDL's device lock, which playedBytes and the ring changes also take, so
// the feeding thread's writes and the callback's reads are ordered by it. SDL's audio system,
// started by open, is taken down by close or the destructor, also after an open that failed.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice() override;

    bool open(int sampleRate) override;
    void play(const int16_t* ring, int frameCount) override;
    uint64_t playedBytes() override;
    void reset() override;
    void close() override;
    void raiseFeedingThreadPriority() override;

private:
    static void fill(void* self, uint8_t* stream, int length);

    const SdlAudioLibrary* sdl_ = nullptr;
    uint32_t device_ = 0;
    bool audioInitialised_ = false;
    const uint8_t* ring_ = nullptr;
    uint64_t ringBytes_ = 0;
    uint64_t played_ = 0;
};

}  // namespace platform
