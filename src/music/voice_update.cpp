#include "music/voice_update.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>

namespace {

constexpr int centrePanningEnvelope = 32;
constexpr int maxVolume = 64;
// 8363 Hz times the period of real note 48 under the Amiga table.
constexpr double amigaClock = 8363.0 * 1712.0;

Voice& alternateVoice(Module& module, const Voice& voice) {
    const int half = Module::voiceCount / 2;
    return module.voices[voice.index < half ? voice.index + half : voice.index - half];
}

// The gain of a side for a share of 0..256 of the voice, 16.16: the square root of the share,
// as the tracker's own recording in FT2PanLaw.xm has it (a voice in the centre at 0.70 of its
// level at either side, 1/16 of it on the left at pan 255), times 1/sqrt(2), so that a voice
// in the centre is as loud as under linear panning and full songs keep their headroom.
int squareRootGain(int share) {
    static const auto gains = [] {
        std::array<int, 257> table{};
        for (int i = 0; i <= 256; ++i) {
            table[i] = static_cast<int>(std::lround(65536.0 * std::sqrt(i / 512.0)));
        }
        return table;
    }();
    return gains[share];
}

// Pan 0 is the left output and 255 the right one.
void setSideVolumes(Voice& voice, const PlaybackProfile& profile) {
    if (profile.squareRootPanning) {
        voice.leftVolume = (voice.volume * squareRootGain(256 - voice.panning) + 32768) >> 16;
        voice.rightVolume = (voice.volume * squareRootGain(voice.panning) + 32768) >> 16;
        return;
    }
    voice.leftVolume = voice.volume * (255 - voice.panning) / 255;
    voice.rightVolume = voice.volume * voice.panning / 255;
}

// The tracker's linear pitch of a 16-bit period word, in 768ths of an octave above 8363 Hz:
// its distance below 9216 split into octaves, the top octave's frequency (octave 14) shifted
// right by 14 less the octave, the shift counted modulo 32.
int wrappedLinearUnits(int period) {
    constexpr int topOctave = 14;
    const int distance = (9216 - period) & 0xFFFF;
    const int shift = (topOctave - distance / 768) & 31;
    return distance % 768 + 768 * (topOctave - shift) - 4608;
}

double frequencyOf(const Module& module, const ChannelState& channel) {
    if (module.flags & Module::linearFrequencyTable) {
        const int units = module.profile->periodsInSixteenBits
                              ? wrappedLinearUnits(channel.period - channel.periodOffset)
                              : 4608 - channel.period + channel.periodOffset;
        const double exponent = double(units) * double(1.0f / 768.0f);
        return 8363.0 * std::pow(2.0, exponent);
    }
    const double offset = std::pow(2.0, channel.periodOffset / 768.0);
    return amigaClock / std::max(channel.period, 1) * offset;
}

// The voice's step, 32.32 frames of the sample a frame of the mix, for a frequency in hertz.
void setStep(Voice& voice, double frequency, const PlaybackProfile& profile, int64_t rate) {
    if (profile.wholeHertzFrequencies) {
        const auto hertz = static_cast<int64_t>(frequency);
        voice.stepWhole = static_cast<uint32_t>(hertz / rate);
        voice.stepFraction = static_cast<uint32_t>(((hertz % rate) << 32) / rate);
        return;
    }
    const auto step = static_cast<uint64_t>(frequency / rate * 4294967296.0);
    voice.stepWhole = static_cast<uint32_t>(step >> 32);
    voice.stepFraction = static_cast<uint32_t>(step);
}

void startSample(Module& module, ChannelState& channel, Sample* sample) {
    Voice* voice = channel.voice;
    if (voice->sample) {
        // The old note keeps playing in the alternate voice and ramps down to silence.
        Voice& alternate = alternateVoice(module, *voice);
        const int index = alternate.index;
        alternate = *voice;
        alternate.index = index;
        voice->volume = 0;
        voice->leftVolume = 0;
        voice->rightVolume = 0;
        voice = channel.voice = &alternate;
    }
    // An offset past the sample's end plays nothing.
    voice->sample = channel.sampleOffset < sample->length || channel.sampleOffset == 0
                        ? sample
                        : nullptr;
    voice->positionWhole = channel.sampleOffset;
    voice->positionFraction = 0;
    voice->direction = Voice::forward;
    voice->currentLeftVolume = 0;
    voice->currentRightVolume = 0;
    voice->rampFramesLeft = 0;
}

}  // namespace

int linearPeriod(int realNote, int finetune) {
    return 7680 - 64 * realNote - finetune / 2;
}

int amigaPeriod(int realNote, int finetune) {
    const double semitones = realNote - 48 + finetune / 128.0;
    return static_cast<int>(std::lround(1712.0 * std::pow(2.0, -semitones / 12.0)));
}

int notePeriod(const Module& module, int realNote, int finetune) {
    if (module.profile->finetuneInSixteenths) {
        finetune &= ~7;
    }
    return module.flags & Module::linearFrequencyTable ? linearPeriod(realNote, finetune)
                                                        : amigaPeriod(realNote, finetune);
}

int pitchDistance(const Module& module, int period, int otherPeriod) {
    if (module.flags & Module::linearFrequencyTable) {
        return period - otherPeriod;
    }
    return static_cast<int>(std::lround(768.0 * std::log2(double(std::max(period, 1)) /
                                                          std::max(otherPeriod, 1))));
}

void updateVoice(Module& module, ChannelState& channel, Sample* sample) {
    // A channel that has played no note has no pitch to hand on; an offset never cancels one.
    if (channel.period == 0) {
        channel.updateFlags &= ~ChannelState::updatePitch;
    }
    const bool triggered = channel.updateFlags & ChannelState::trigger;
    if (triggered) {
        startSample(module, channel, sample);
    }
    Voice* voice = channel.voice;
    if (channel.updateFlags & ChannelState::updateVolume) {
        const int volume = channel.tremorSilenced
                               ? 0
                               : std::clamp(channel.volume + channel.volumeOffset, 0, maxVolume);
        // Exact in double: the product of the four factors has at most 40 significant bits.
        const double product = double(volume) * channel.volumeEnvelope.output *
                               channel.fadeoutVolume * module.globalVolume;
        voice->volume = static_cast<int>(product * (255.0 / 34359738368.0));
        setSideVolumes(*voice, *module.profile);
    }
    if (channel.updateFlags & ChannelState::updatePanning) {
        const int panning = channel.panning;
        const int width = (128 - std::abs(panning - 128)) / 32;
        const int p =
            panning + width * (channel.panningEnvelope.output - centrePanningEnvelope);
        voice->panning = std::clamp(p, 0, 255);
        setSideVolumes(*voice, *module.profile);
    }
    if (triggered && !module.profile->noteRampsIn) {
        voice->currentLeftVolume = voice->leftVolume * 256;
        voice->currentRightVolume = voice->rightVolume * 256;
    }
    if (triggered && channel.period == 0) {
        voice->stepWhole = 0;
        voice->stepFraction = 0;
    }
    if (channel.updateFlags & ChannelState::updatePitch) {
        const double frequency = frequencyOf(module, channel);
        setStep(*voice,
                module.profile->periodsInSixteenBits ? frequency : std::max(frequency, 100.0),
                *module.profile, module.mixRate);
    }
}
