#include "platform/win32/wave_out_audio_device.h"

#include <windows.h>

// After windows.h, whose types it uses.
#include <mmsystem.h>

namespace platform {

struct WaveOutAudioDevice::Output {
    HWAVEOUT handle = nullptr;
    WAVEHDR header{};
    bool prepared = false;
};

WaveOutAudioDevice::WaveOutAudioDevice() : output_(std::make_unique<Output>()) {}

WaveOutAudioDevice::~WaveOutAudioDevice() {
    close();
}

bool WaveOutAudioDevice::open(int sampleRate) {
    std::lock_guard lock(mutex_);
    closeLocked();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    format.nAvgBytesPerSec = static_cast<DWORD>(sampleRate) * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    HWAVEOUT handle = nullptr;
    if (waveOutOpen(&handle, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        return false;
    }
    output_->handle = handle;
    position_ = WavePosition(sampleRate);
    return true;
}

void WaveOutAudioDevice::play(const int16_t* ring, int frameCount) {
    std::lock_guard lock(mutex_);
    if (output_->handle == nullptr) {
        return;
    }
    resetLocked();
    WAVEHDR& header = output_->header;
    header = WAVEHDR{};
    // The device only reads an output buffer; the type is WinMM's for both directions.
    header.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(ring));
    header.dwBufferLength = static_cast<DWORD>(frameCount) * 4;
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = 0xFFFFFFFF;
    if (waveOutPrepareHeader(output_->handle, &header, sizeof header) != MMSYSERR_NOERROR) {
        return;
    }
    output_->prepared = true;
    // The device's count starts at zero on open and on reset, which is where play starts.
    position_.restart();
    if (waveOutWrite(output_->handle, &header, sizeof header) != MMSYSERR_NOERROR) {
        resetLocked();
    }
}

uint64_t WaveOutAudioDevice::playedBytes() {
    std::lock_guard lock(mutex_);
    if (!output_->prepared) {
        return position_.bytes();
    }
    MMTIME time{};
    time.wType = TIME_BYTES;
    if (waveOutGetPosition(output_->handle, &time, sizeof time) != MMSYSERR_NOERROR) {
        return position_.bytes();
    }
    // The device may answer in another unit than the one asked for.
    switch (time.wType) {
        case TIME_BYTES:
            return position_.advance(WavePosition::Unit::bytes, time.u.cb);
        case TIME_SAMPLES:
            return position_.advance(WavePosition::Unit::samples, time.u.sample);
        case TIME_MS:
            return position_.advance(WavePosition::Unit::milliseconds, time.u.ms);
        default:
            return position_.bytes();
    }
}

void WaveOutAudioDevice::reset() {
    std::lock_guard lock(mutex_);
    resetLocked();
}

void WaveOutAudioDevice::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void WaveOutAudioDevice::raiseFeedingThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

// waveOutReset marks the looping header done at once, so it can be unprepared right after.
void WaveOutAudioDevice::resetLocked() {
    if (output_->handle == nullptr) {
        return;
    }
    waveOutReset(output_->handle);
    if (output_->prepared) {
        waveOutUnprepareHeader(output_->handle, &output_->header, sizeof output_->header);
        output_->prepared = false;
    }
}

void WaveOutAudioDevice::closeLocked() {
    if (output_->handle == nullptr) {
        return;
    }
    resetLocked();
    waveOutClose(output_->handle);
    output_->handle = nullptr;
}

}  // namespace platform
