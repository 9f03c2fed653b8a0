#include "music/pitch_commands.h"

#include "music/voice_update.h"
#include "music/volume_column.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int semitone = 64;
// Slides keep periods above 0 and at most 32000.
constexpr int lowestPeriod = 1;
constexpr int highestPeriod = 32000;
constexpr int oscillatorPositions = 64;
// The last note of the tracker's note table, C-8, as a 0-based real note.
constexpr int arpeggioTopNote = 96;

// The first half of a sine wave in 32 steps, peak 255.
constexpr int halfSine[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                              224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                              212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

}  // namespace

void rememberNibbles(Oscillator& oscillator, int parameter) {
    if (parameter >> 4) {
        oscillator.speed = static_cast<uint8_t>(parameter >> 4);
    }
    if (parameter & 0xF) {
        oscillator.depth = static_cast<uint8_t>(parameter & 0xF);
    }
}

uint8_t remembered(uint8_t& memory, int parameter) {
    if (parameter != 0) {
        memory = static_cast<uint8_t>(parameter);
    }
    return memory;
}

void slidePeriod(CommandContext& context, int amount) {
    ChannelState& channel = context.channel;
    if (context.module.profile->periodsInSixteenBits) {
        // The sum wraps in 16 bits, and only the limit the slide heads for is checked, on the
        // value read as signed: a slide down past 32767 goes on through 65535 to 0.
        const auto period = static_cast<int16_t>(channel.period + amount);
        if (amount > 0 && period > highestPeriod) {
            channel.period = highestPeriod;
        } else if (amount < 0 && period < lowestPeriod) {
            channel.period = lowestPeriod;
        } else {
            channel.period = static_cast<uint16_t>(period);
        }
    } else {
        channel.period = std::clamp(channel.period + amount, lowestPeriod, highestPeriod);
    }
    channel.updateFlags |= ChannelState::updatePitch;
}

void slideToTarget(CommandContext& context, int speed) {
    ChannelState& channel = context.channel;
    if (channel.targetPeriod == 0 || channel.targetReached) {
        return;
    }
    if (channel.period < channel.targetPeriod) {
        channel.period = std::min(channel.period + speed, channel.targetPeriod);
    } else {
        channel.period = std::max(channel.period - speed, channel.targetPeriod);
    }
    channel.targetReached = channel.period == channel.targetPeriod;
    applyGlissando(context);
}

void applyGlissando(CommandContext& context) {
    ChannelState& channel = context.channel;
    if (channel.glissando && channel.targetPeriod != 0 &&
        (context.module.flags & Module::linearFrequencyTable)) {
        // The heard pitch moves in semitones from the target, the slide itself stays smooth.
        const int distance = channel.period - channel.targetPeriod;
        const int rounded = (distance + (distance >= 0 ? 1 : -1) * semitone / 2) / semitone;
        channel.periodOffset += distance - rounded * semitone;
    }
    channel.updateFlags |= ChannelState::updatePitch;
}

int oscillatorValue(const Oscillator& oscillator) {
    const int position = oscillator.position % oscillatorPositions;
    switch (oscillator.waveform & 3) {
        case 1:
            return 255 - position * 8;
        case 2:
        case 3:
            return position < oscillatorPositions / 2 ? 255 : -255;
        default:
            return position < 32 ? halfSine[position] : -halfSine[position - 32];
    }
}

int rampValue(int position, int flipPosition) {
    const int half = oscillatorPositions / 2;
    const int rise = (position % half) * 8;
    const int magnitude = flipPosition % oscillatorPositions < half ? rise : 255 - rise;
    return position % oscillatorPositions < half ? magnitude : -magnitude;
}

namespace {

// The vibrato's wave at its position, in period units (positive lowers the pitch): the first
// half of every waveform lowers it; the ramp flips by its own position, so it falls from the
// note over the first half and from the top over the second.
int vibratoPeriodValue(const Oscillator& vibrato) {
    if ((vibrato.waveform & 3) == 1) {
        return rampValue(vibrato.position, vibrato.position);
    }
    return oscillatorValue(vibrato);
}

}  // namespace

void holdVibrato(ChannelState& channel) {
    channel.periodOffset -= channel.vibrato.output;
    channel.updateFlags |= ChannelState::updatePitch;
}

bool effectColumnVibrates(const PlaybackProfile& profile, const PatternCell& cell) {
    constexpr uint8_t effectVibrato = 0x4;
    constexpr uint8_t effectVibratoSlide = 0x6;
    return (cell.effect == effectVibrato || cell.effect == effectVibratoSlide) &&
           !profileIgnores(profile, cell.effect, cell.parameter);
}

void advanceVibrato(ChannelState& channel) {
    Oscillator& vibrato = channel.vibrato;
    vibrato.position = static_cast<uint8_t>((vibrato.position + vibrato.speed) % 64);
}

void runVibrato(ChannelState& channel) {
    Oscillator& vibrato = channel.vibrato;
    vibrato.output = vibratoPeriodValue(vibrato) * vibrato.depth / 32;
    channel.periodOffset -= vibrato.output;
    channel.updateFlags |= ChannelState::updatePitch;
    advanceVibrato(channel);
}

namespace {

// The tracker's arpeggio table, indexed by its tick counter, which counts down from the speed
// to 1: 0, 1, 2 repeated for counters 0 to 15 (0 the note, 1 x, 2 y). Beyond its 16 entries
// it reads other data: counter 16 plays the note and every higher one y (Arpeggio.xm, speeds
// 17 to 19, and at speed 31 as openmpt123 plays it).
int trackerArpeggioPhase(int counter) {
    constexpr int tableEntries = 16;
    if (counter < tableEntries) {
        return counter % 3;
    }
    return counter == tableEntries ? 0 : 2;
}

// The period of an arpeggio note as the tracker plays it: the note nearest the period, the
// lower one when the period lies halfway (ArpSlide.xm), at the channel's own finetune, raised
// by semitones; nothing above C-8 at finetune 0 (ArpeggioClamp.xm). The note's finetune is
// the channel's, so Arpeggio.xm's +3 and +7 notes are 300 and 700 cents above the note.
int arpeggioTablePeriod(const Module& module, const ChannelState& channel, int semitones) {
    const int above = pitchDistance(module, notePeriod(module, 0, channel.finetune),
                                    channel.period);
    const int shifted = above + semitone / 2 - 1;
    const int nearest = shifted >= 0 ? shifted / semitone : -((semitone - 1 - shifted) / semitone);
    const int note = nearest + semitones;
    const int top = notePeriod(module, arpeggioTopNote, 0);
    const int period = notePeriod(module, note, channel.finetune);
    return pitchDistance(module, period, top) < 0 ? top : period;
}

}  // namespace

namespace pitch_commands {

void arpeggioOtherTicks(CommandContext& context, int parameter) {
    if (parameter == 0) {
        return;
    }
    const Module& module = context.module;
    // The tracker's counter is the speed on the row tick and on the rows a pattern delay
    // repeats; the show's engine goes by the tick in the row.
    const int phase = module.profile->arpeggioByTickModThree
                          ? module.tick % 3
                          : trackerArpeggioPhase(module.speed - module.tick);
    ChannelState& channel = context.channel;
    const int semitones = phase == 1 ? parameter >> 4 : phase == 2 ? parameter & 0xF : 0;
    if (phase != 0) {
        channel.periodOffset =
            module.profile->arpeggioStopsAtTableEnd
                ? pitchDistance(module, channel.period, arpeggioTablePeriod(module, channel, semitones))
                : semitones * semitone;
    }
    channel.updateFlags |= ChannelState::updatePitch;
}

void portamentoUpRowTick(CommandContext& context, int parameter) {
    remembered(context.channel.portamentoUpMemory, parameter);
}

void portamentoUpOtherTicks(CommandContext& context, int) {
    slidePeriod(context, -4 * context.channel.portamentoUpMemory);
}

void portamentoDownRowTick(CommandContext& context, int parameter) {
    remembered(context.channel.portamentoDownMemory, parameter);
}

void portamentoDownOtherTicks(CommandContext& context, int) {
    slidePeriod(context, 4 * context.channel.portamentoDownMemory);
}

void tonePortamentoRowTick(CommandContext& context, int parameter) {
    // A speed in the cell's volume column (F1 to FF) wins over the command's: the column's
    // slide and the command's both run at it (TonePortamentoMemory.xm).
    const uint8_t column = context.cell.volume;
    if (!volumeColumnPortamento(context.module, column) || (column & 0xF) == 0) {
        remembered(context.channel.tonePortamentoMemory, parameter);
    }
    applyGlissando(context);
}

void tonePortamentoOtherTicks(CommandContext& context, int) {
    slideToTarget(context, 4 * context.channel.tonePortamentoMemory);
}

void vibratoRowTick(CommandContext& context, int parameter) {
    if (!context.module.profile->vibratoTakesParametersOnOtherTicks) {
        rememberNibbles(context.channel.vibrato, parameter);
    }
    holdVibrato(context.channel);
}

void vibratoOtherTicks(CommandContext& context, int parameter) {
    if (context.module.profile->vibratoTakesParametersOnOtherTicks) {
        rememberNibbles(context.channel.vibrato, parameter);
    }
    runVibrato(context.channel);
}

void extraFineRowTick(CommandContext& context, int parameter) {
    ChannelState& channel = context.channel;
    const int amount = parameter & 0xF;
    if ((parameter >> 4) == 1) {
        slidePeriod(context, -remembered(channel.extraFineUpMemory, amount));
    } else if ((parameter >> 4) == 2) {
        slidePeriod(context, remembered(channel.extraFineDownMemory, amount));
    }
}

void finePortamentoUp(CommandContext& context, int parameter) {
    slidePeriod(context, -4 * remembered(context.channel.finePortamentoUpMemory, parameter));
}

void finePortamentoDown(CommandContext& context, int parameter) {
    slidePeriod(context, 4 * remembered(context.channel.finePortamentoDownMemory, parameter));
}

void glissandoControl(CommandContext& context, int parameter) {
    context.channel.glissando = parameter != 0;
}

void vibratoWaveform(CommandContext& context, int parameter) {
    context.channel.vibrato.waveform = static_cast<uint8_t>(parameter);
}

}  // namespace pitch_commands
