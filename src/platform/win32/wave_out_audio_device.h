#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio_device.h"
#include "platform/win32/wave_position.h"

namespace platform {

// Plays the ring through WinMM's waveform output: one header over the whole ring, looped by the
// device until reset, and no callback; the position is asked for with waveOutGetPosition. The
// calls are serialised by one lock, as the feeding thread asks for the position while the main
// thread may ask too (the module tool's status line) or stop the play.
class WaveOutAudioDevice final : public AudioDevice {
public:
    WaveOutAudioDevice();
    WaveOutAudioDevice(const WaveOutAudioDevice&) = delete;
    WaveOutAudioDevice& operator=(const WaveOutAudioDevice&) = delete;
    ~WaveOutAudioDevice() override;

    bool open(int sampleRate) override;
    void play(const int16_t* ring, int frameCount) override;
    uint64_t playedBytes() override;
    void reset() override;
    void close() override;
    void raiseFeedingThreadPriority() override;

private:
    struct Output;

    void resetLocked();
    void closeLocked();

    std::mutex mutex_;
    std::unique_ptr<Output> output_;
    WavePosition position_;
};

}  // namespace platform
