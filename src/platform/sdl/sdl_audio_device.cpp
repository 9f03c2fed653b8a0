#include "platform/sdl/sdl_audio_device.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_audio_library.h"

namespace platform {

namespace {

// About 12 ms per callback at 44100 Hz: well inside one 20 ms block of the ring.
constexpr Uint16 callbackFrames = 512;

extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every step of a failed device search on stderr (eight lines on a machine without
// a sound card), though SDL then reports the failure itself. ALSA is the library SDL loads, so
// its error handler is set through the same shared object; without ALSA there is nothing to do.
void silenceAlsaMessages() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // Kept loaded for the rest of the run, as SDL uses it.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (alsa == nullptr) {
        return;
    }
    if (const auto setHandler =
            reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(ignoreAlsaMessage);
    }
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(int sampleRate) {
    close();
    sdl_ = SdlAudioLibrary::get();
    if (sdl_ == nullptr) {
        return false;
    }
    silenceAlsaMessages();
    if (sdl_->initSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    audioInitialised_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = callbackFrames;
    wanted.callback = [](void* self, Uint8* stream, int length) { fill(self, stream, length); };
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = sdl_->openAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // Even when no device opens, the audio system stays up until close: taking it down waits
    // for SDL's device watch thread (0.1 s with ALSA), which would hold up a silent start.
    return device_ != 0;
}

void SdlAudioDevice::play(const int16_t* ring, int frameCount) {
    if (device_ == 0) {
        return;
    }
    sdl_->lockAudioDevice(device_);
    ring_ = reinterpret_cast<const uint8_t*>(ring);
    ringBytes_ = static_cast<uint64_t>(frameCount) * 4;
    played_ = 0;
    sdl_->unlockAudioDevice(device_);
    sdl_->pauseAudioDevice(device_, 0);
}

uint64_t SdlAudioDevice::playedBytes() {
    if (device_ == 0) {
        return played_;
    }
    sdl_->lockAudioDevice(device_);
    const uint64_t played = played_;
    sdl_->unlockAudioDevice(device_);
    return played;
}

void SdlAudioDevice::reset() {
    if (device_ == 0) {
        return;
    }
    sdl_->pauseAudioDevice(device_, 1);
    sdl_->lockAudioDevice(device_);
    ring_ = nullptr;
    ringBytes_ = 0;
    sdl_->unlockAudioDevice(device_);
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        sdl_->closeAudioDevice(device_);
        device_ = 0;
    }
    if (audioInitialised_) {
        sdl_->quitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
    ring_ = nullptr;
    ringBytes_ = 0;
}

void SdlAudioDevice::raiseFeedingThreadPriority() {
    if (sdl_ == nullptr) {
        return;
    }
    sdl_->setThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
}

// Copies the next length bytes of the ring, wrapping at its end; silence before play.
void SdlAudioDevice::fill(void* self, uint8_t* stream, int length) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    if (!device.ring_) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    uint64_t offset = device.played_ % device.ringBytes_;
    for (int done = 0; done < length;) {
        const auto piece = static_cast<int>(
            std::min<uint64_t>(static_cast<uint64_t>(length - done), device.ringBytes_ - offset));
        std::memcpy(stream + done, device.ring_ + offset, static_cast<size_t>(piece));
        done += piece;
        offset = (offset + static_cast<uint64_t>(piece)) % device.ringBytes_;
    }
    device.played_ += static_cast<uint64_t>(length);
}

}  // namespace platform
