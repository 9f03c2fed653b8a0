#include "platform/memory_audio_device.h"

namespace platform {

bool MemoryAudioDevice::open(int sampleRate) {
    if (refuseOpen_) {
        return false;
    }
    open_ = true;
    sampleRate_ = sampleRate;
    return true;
}

void MemoryAudioDevice::play(const int16_t* ring, int frameCount) {
    ring_ = ring;
    ringFrames_ = frameCount;
    playedBytes_.store(0, std::memory_order_release);
}

uint64_t MemoryAudioDevice::playedBytes() {
    queries_.fetch_add(1, std::memory_order_acq_rel);
    return playedBytes_.load(std::memory_order_acquire);
}

void MemoryAudioDevice::reset() {
    ring_ = nullptr;
    ringFrames_ = 0;
}

void MemoryAudioDevice::close() {
    open_ = false;
}

}  // namespace platform
