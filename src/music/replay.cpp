#include "music/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "music/module_player.h"

namespace {

constexpr int effectArpeggio = 0x0;
constexpr int effectTonePortamento = 0x3;
constexpr int effectTonePortamentoVolumeSlide = 0x5;
constexpr int effectVolumeSlide = 0xA;
constexpr int effectSpeedTempo = 0xF;
constexpr int effectKeyOff = 0x14;
constexpr int firstTempo = 32;
constexpr int maxVolume = 64;
constexpr int fullFade = 65536;
constexpr int centrePanningEnvelope = 32;

struct Selection {
    Instrument* instrument;
    Sample* sample;
};

Selection select(const Module& module, const ChannelState& channel) {
    if (channel.instrument >= module.instrumentCount) {
        return {emptyInstrument(), emptySample()};
    }
    Instrument* instrument = &module.instruments[channel.instrument];
    const int slot = instrument->keyMap[channel.note];
    return {instrument, slot < Instrument::maxSamples ? instrument->samples[slot] : emptySample()};
}

const PatternCell* rowCells(const Module& module) {
    const Pattern& pattern = module.patterns[module.orderTable[module.orderPosition]];
    return pattern.cells + module.row * module.channelCount;
}

void slideVolumeDown(ChannelState& channel, int amount) {
    channel.volume = std::max(0, channel.volume - amount);
    channel.updateFlags |= ChannelState::updateVolume;
}

void slideVolumeUp(ChannelState& channel, int amount) {
    channel.volume = std::min(maxVolume, channel.volume + amount);
    channel.updateFlags |= ChannelState::updateVolume;
}

void slidePanning(ChannelState& channel, int amount) {
    channel.panning += amount;
    channel.updateFlags |= ChannelState::updatePanning;
}

// The slides that act on every tick of a row, the row tick included.
void volumeColumnEveryTick(ChannelState& channel, uint8_t value) {
    const int low = value & 0xF;
    switch (value >> 4) {
        case 0x6:
            slideVolumeDown(channel, low);
            break;
        case 0x7:
            slideVolumeUp(channel, low);
            break;
        case 0xD:
            slidePanning(channel, -low);
            break;
        case 0xE:
            slidePanning(channel, low);
            break;
        default:
            break;
    }
}

void volumeColumnRowTick(ChannelState& channel, uint8_t value) {
    const int low = value & 0xF;
    if (value >= 0x10 && value <= 0x50) {
        channel.volume = value - 0x10;
        channel.updateFlags |= ChannelState::updateVolume;
        return;
    }
    switch (value >> 4) {
        case 0x8:
            slideVolumeDown(channel, low);
            break;
        case 0x9:
            slideVolumeUp(channel, low);
            break;
        case 0xC:
            channel.panning = low * 16;
            channel.updateFlags |= ChannelState::updatePanning;
            break;
        case 0xF:
            // The row's note changes the pitch without restarting the sample.
            channel.updateFlags &= ~ChannelState::trigger;
            break;
        default:
            volumeColumnEveryTick(channel, value);
            break;
    }
}

void resetInstrumentState(ChannelState& channel, const Sample& sample) {
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    channel.envelopeVolume = maxVolume;
    channel.panningEnvelopeValue = centrePanningEnvelope;
    channel.envelopePoint = 0;
    channel.envelopeTick = 0;
    channel.envelopeStep = 0;
    channel.envelopeDone = 0;
    channel.keyOff = 0;
    channel.fadeoutVolume = fullFade;
    channel.updateFlags |= ChannelState::updateVolume | ChannelState::updatePanning;
}

void stepEnvelope(ChannelState& channel, const Instrument& instrument) {
    const EnvelopePoint* points = instrument.volumeEnvelope;
    const int count = instrument.volumePointCount;
    const uint8_t flags = instrument.volumeEnvelopeFlags;
    int i = channel.envelopePoint;
    if (i < count) {
        if (channel.envelopeTick == points[i].x) {
            if ((flags & Instrument::envelopeLoop) && i == instrument.volumeLoopEnd) {
                i = channel.envelopePoint = instrument.volumeLoopStart;
                channel.envelopeTick = points[i].x;
            }
            if (i == count - 1) {
                channel.envelopeVolume = points[i].y;
                channel.envelopeDone = 1;
                channel.updateFlags |= ChannelState::updateVolume;
                return;
            }
            if ((flags & Instrument::envelopeSustain) && i == instrument.volumeSustainPoint &&
                !channel.keyOff) {
                channel.envelopeVolume = points[i].y;
                channel.updateFlags |= ChannelState::updateVolume;
                return;
            }
            const int dx = points[i + 1].x - points[i].x;
            const int dy = points[i + 1].y - points[i].y;
            channel.envelopeStep = dx != 0 ? dy * 65536 / dx : 0;
            channel.envelopeValue = points[i].y * 65536;
            channel.envelopePoint = i + 1;
        } else {
            channel.envelopeValue += channel.envelopeStep;
        }
    }
    channel.envelopeVolume = channel.envelopeValue >> 16;
    channel.envelopeTick += 1;
    channel.updateFlags |= ChannelState::updateVolume;
}

void runEnvelopeAndFadeout(ChannelState& channel, const Instrument& instrument) {
    if ((instrument.volumeEnvelopeFlags & Instrument::envelopeOn) && !channel.envelopeDone) {
        stepEnvelope(channel, instrument);
    }
    if (channel.keyOff) {
        channel.fadeoutVolume = std::max(0, channel.fadeoutVolume - instrument.fadeout);
        channel.updateFlags |= ChannelState::updateVolume;
    }
}

Voice& alternateVoice(Voice& voice) {
    Voice* voices = modulePlayer().voices;
    const int half = ModulePlayer::voiceCount / 2;
    return voices[voice.index < half ? voice.index + half : voice.index - half];
}

// Pan 0 is the left output and 255 the right one.
void setSideVolumes(Voice& voice) {
    voice.leftVolume = voice.volume * (255 - voice.panning) / 255;
    voice.rightVolume = voice.volume * voice.panning / 255;
}

void updateVoice(ChannelState& channel, Sample* sample, const Module& module) {
    Voice* voice = channel.voice;
    if (channel.period + channel.periodOffset == 0) {
        channel.updateFlags &= ~ChannelState::updatePitch;
    }
    if (channel.updateFlags & ChannelState::trigger) {
        if (voice->sample) {
            // The old note keeps playing in the alternate voice and ramps down to silence.
            Voice& alternate = alternateVoice(*voice);
            const int index = alternate.index;
            alternate = *voice;
            alternate.index = index;
            voice->volume = 0;
            voice->leftVolume = 0;
            voice->rightVolume = 0;
            voice = channel.voice = &alternate;
        }
        voice->sample = sample;
        voice->positionWhole = 0;
        voice->positionFraction = 0;
        voice->direction = Voice::forward;
        voice->currentLeftVolume = 0;
        voice->currentRightVolume = 0;
        voice->rampFramesLeft = 0;
    }
    if (channel.updateFlags & ChannelState::updateVolume) {
        // Exact in double: the product of the four factors has at most 40 significant bits.
        const double product = double(channel.volume) * channel.envelopeVolume *
                               channel.fadeoutVolume * module.globalVolume;
        voice->volume = static_cast<int>(product * (255.0 / 34359738368.0));
        setSideVolumes(*voice);
    }
    if (channel.updateFlags & ChannelState::updatePanning) {
        const int panning = channel.panning;
        const int width = (128 - std::abs(panning - 128)) / 32;
        const int p = panning + width * (channel.panningEnvelopeValue - centrePanningEnvelope);
        voice->panning = std::clamp(p, 0, 255);
        setSideVolumes(*voice);
    }
    if (channel.updateFlags & ChannelState::updatePitch) {
        const int units = 4608 - channel.period + channel.periodOffset;
        const double exponent = double(units) * double(1.0f / 768.0f);
        int64_t frequency = static_cast<int64_t>(8363.0 * std::pow(2.0, exponent));
        frequency = std::max<int64_t>(frequency, 100);
        const int64_t rate = ModulePlayer::mixRate;
        voice->stepWhole = static_cast<uint32_t>(frequency / rate);
        voice->stepFraction = static_cast<uint32_t>(((frequency % rate) << 32) / rate);
    }
}

void processRow(Module& module) {
    module.nextRow = -1;
    module.nextOrder = -1;
    const bool linear = module.flags & Module::linearFrequencyTable;
    const PatternCell* cells = rowCells(module);
    for (int index = 0; index < module.channelCount; ++index) {
        const PatternCell& cell = cells[index];
        ChannelState& channel = modulePlayer().channels[index];
        const bool portamento =
            cell.effect == effectTonePortamento || cell.effect == effectTonePortamentoVolumeSlide;
        const bool hasNote = cell.note != 0 && cell.note != PatternCell::keyOffNote;
        if (cell.instrument != 0 && !portamento) {
            channel.instrument = cell.instrument - 1;
        }
        if (hasNote && !portamento) {
            channel.note = cell.note - 1;
        }
        const Selection selection = select(module, channel);
        channel.updateFlags = 0;
        if (hasNote) {
            const uint8_t realNote =
                static_cast<uint8_t>(selection.sample->relativeNote + cell.note - 1);
            if (linear && !portamento) {
                channel.period = 7680 - 64 * realNote - selection.sample->finetune / 2;
            }
            // Under tone portamento too: the unchanged note restarts at the unchanged period.
            channel.updateFlags = ChannelState::trigger;
        }
        channel.periodOffset = 0;
        channel.updateFlags |= ChannelState::updatePitch | ChannelState::updateVolume;
        if (cell.instrument != 0) {
            resetInstrumentState(channel, *selection.sample);
        }
        if (cell.volume != 0) {
            volumeColumnRowTick(channel, cell.volume);
        }
        if (cell.note == PatternCell::keyOffNote || cell.effect == effectKeyOff) {
            channel.keyOff = 1;
        }
        if (!(selection.instrument->volumeEnvelopeFlags & Instrument::envelopeOn) &&
            channel.keyOff) {
            // Without an envelope a key-off silences the instrument at once.
            channel.envelopeVolume = 0;
        }
        runEnvelopeAndFadeout(channel, *selection.instrument);
        if (cell.effect == effectVolumeSlide && cell.parameter != 0) {
            channel.volumeSlideMemory = cell.parameter;
        } else if (cell.effect == effectSpeedTempo) {
            if (cell.parameter < firstTempo) {
                module.speed = cell.parameter;
            } else {
                setBpm(&module, cell.parameter);
            }
        }
        updateVoice(channel, selection.sample, module);
    }
}

void processOtherTick(Module& module) {
    const bool linear = module.flags & Module::linearFrequencyTable;
    const PatternCell* cells = rowCells(module);
    for (int index = 0; index < module.channelCount; ++index) {
        const PatternCell& cell = cells[index];
        ChannelState& channel = modulePlayer().channels[index];
        const Selection selection = select(module, channel);
        channel.periodOffset = 0;
        channel.updateFlags = 0;
        runEnvelopeAndFadeout(channel, *selection.instrument);
        volumeColumnEveryTick(channel, cell.volume);
        if (cell.effect == effectVolumeSlide) {
            const int up = channel.volumeSlideMemory >> 4;
            const int down = channel.volumeSlideMemory & 0xF;
            if (up != 0) {
                slideVolumeUp(channel, up);
            } else {
                slideVolumeDown(channel, down);
            }
        } else if (cell.effect == effectArpeggio && cell.parameter != 0) {
            const int phase = module.tick % 3;
            if (linear && phase == 1) {
                channel.periodOffset = (cell.parameter >> 4) * 64;
            } else if (linear && phase == 2) {
                channel.periodOffset = (cell.parameter & 0xF) * 64;
            }
            channel.updateFlags |= ChannelState::updatePitch;
        }
        updateVoice(channel, selection.sample, module);
    }
}

}  // namespace

void resetPlayback(Module* module) {
    ModulePlayer& player = modulePlayer();
    for (int index = 0; index < ModulePlayer::voiceCount; ++index) {
        player.voices[index] = Voice{};
        player.voices[index].index = index;
        player.voices[index].stepWhole = 1;
    }
    module->nextOrder = -1;
    module->nextRow = -1;
    module->globalVolume = module->initialGlobalVolume;
    module->speed = module->defaultSpeed;
    module->row = 0;
    module->orderPosition = 0;
    module->samplesLeftInTick = 0;
    module->tick = 0;
    setBpm(module, module->defaultBpm);
    const int channels = std::clamp<int>(module->channelCount, 0, ModulePlayer::channelCount);
    for (int index = 0; index < channels; ++index) {
        player.channels[index] = ChannelState{};
        player.channels[index].voice = &player.voices[index];
    }
}

void setBpm(Module* module, int bpm) {
    module->bpm = bpm;
    // In extended precision with single-precision constants: 178 BPM gives 619, 125 gives 882.
    const long double millisecondsPerTick = 1000.0L / (bpm * static_cast<long double>(0.4f));
    module->samplesPerTick = static_cast<int>(millisecondsPerTick * ModulePlayer::mixRate *
                                              static_cast<long double>(0.001f));
}

void processTick(Module* module) {
    if (module->tick == 0) {
        if (module->nextOrder >= 0) {
            module->orderPosition = module->nextOrder;
        }
        if (module->nextRow >= 0) {
            module->row = module->nextRow;
        }
        processRow(*module);
        if (module->nextRow == -1) {
            module->nextRow = module->row + 1;
            const Pattern& pattern = module->patterns[module->orderTable[module->orderPosition]];
            if (module->nextRow >= pattern.rowCount) {
                module->nextOrder = module->orderPosition + 1;
                if (module->nextOrder >= module->songLength) {
                    module->nextOrder = module->restartPosition;
                }
                module->nextRow = 0;
            }
        }
    } else {
        processOtherTick(*module);
    }
    module->tick += 1;
    if (module->tick >= module->speed) {
        module->tick = 0;
    }
}
