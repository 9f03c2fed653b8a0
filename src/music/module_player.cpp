#include "music/module_player.h"

#include <cstdint>

#include "music/replay.h"

namespace {

constexpr int mixAlignment = 16;
constexpr int mixSpareFloats = 256 / sizeof(float);

}  // namespace

ModulePlayer& modulePlayer() {
    static ModulePlayer player;
    return player;
}

void ModulePlayer::start(Module* song) {
    // 20 ms rounded up to a multiple of 4 frames: 884 at 44100 Hz, 100 of them in the ring.
    blockFrames = (mixRate * blockMs / 1000 + 3) / 4 * 4;
    ringFrames = (bufferMs / blockMs) * blockFrames * 2;
    blockCount = ringFrames / blockFrames;
    rampFrames = mixRate * 128 / 44100;
    writeBlock = 0;
    resetPlayback(song);
    module = song;
}

void ModulePlayer::allocateBuffers() {
    outputBuffer = new int16_t[ringFrames * 2]{};
    mixAllocation = new float[ringFrames * 2 + mixSpareFloats]{};
    const auto address = reinterpret_cast<uintptr_t>(mixAllocation);
    const uintptr_t aligned = (address + mixAlignment - 1) / mixAlignment * mixAlignment;
    mixBuffer = mixAllocation + (aligned - address) / sizeof(float);
}

void ModulePlayer::releaseBuffers() {
    delete[] mixAllocation;
    mixAllocation = nullptr;
    mixBuffer = nullptr;
    delete[] outputBuffer;
    outputBuffer = nullptr;
}
