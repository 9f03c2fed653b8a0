#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio_device.h"

namespace platform {

// An audio device that plays nothing: whoever drives it moves the play position by hand and
// reads the ring back. Thread-safe between the thread that feeds the ring and the one that
// drives the position.
class MemoryAudioDevice final : public AudioDevice {
public:
    bool open(int sampleRate) override;
    void play(const int16_t* ring, int frameCount) override;
    uint64_t playedBytes() override;
    void reset() override;
    void close() override;

    // Makes open fail, as a machine without sound output does.
    void refuseOpen(bool refuse) { refuseOpen_ = refuse; }
    void setPlayedBytes(uint64_t bytes) { playedBytes_.store(bytes, std::memory_order_release); }
    // How often the position was asked for; a reader that sees it grow also sees every ring
    // write made before that question.
    uint64_t positionQueries() const { return queries_.load(std::memory_order_acquire); }

    bool isOpen() const { return open_; }
    bool isPlaying() const { return ring_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    const int16_t* ring() const { return ring_; }
    int ringFrames() const { return ringFrames_; }

private:
    bool refuseOpen_ = false;
    bool open_ = false;
    int sampleRate_ = 0;
    const int16_t* ring_ = nullptr;
    int ringFrames_ = 0;
    std::atomic<uint64_t> playedBytes_{0};
    std::atomic<uint64_t> queries_{0};
};

}  // namespace platform
