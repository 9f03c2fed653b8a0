#include <algorithm>

#include "music/channel_commands.h"
#include "music/envelope.h"
#include "music/pitch_commands.h"
#include "music/note_column.h"
#include "music/replay.h"

namespace {

using namespace pitch_commands;

constexpr int maxVolume = 64;
constexpr int firstTempo = 32;
constexpr int sampleOffsetUnit = 256;

// x up when it is not 0, otherwise y down: volume and global volume slides alike.
int slideAmount(int parameter) {
    return (parameter >> 4) != 0 ? parameter >> 4 : -(parameter & 0xF);
}

bool cellHasNote(const PatternCell& cell) {
    return cell.note != 0 && cell.note != PatternCell::keyOffNote;
}

void volumeSlideRowTick(CommandContext& context, int parameter) {
    remembered(context.channel.volumeSlideMemory, parameter);
}

void volumeSlideOtherTicks(CommandContext& context, int) {
    slideVolume(context.channel, slideAmount(context.channel.volumeSlideMemory));
}

void tonePortamentoVolumeSlideRowTick(CommandContext& context, int parameter) {
    volumeSlideRowTick(context, parameter);
    applyGlissando(context);
}

void tonePortamentoVolumeSlideOtherTicks(CommandContext& context, int parameter) {
    tonePortamentoOtherTicks(context, 0);
    volumeSlideOtherTicks(context, parameter);
}

void vibratoVolumeSlideRowTick(CommandContext& context, int parameter) {
    volumeSlideRowTick(context, parameter);
    holdVibrato(context.channel);
}

void vibratoVolumeSlideOtherTicks(CommandContext& context, int parameter) {
    runVibrato(context.channel);
    volumeSlideOtherTicks(context, parameter);
}

// The row tick holds the volume the last tick gave, the wave does not move.
void tremoloRowTick(CommandContext& context, int parameter) {
    ChannelState& channel = context.channel;
    rememberNibbles(channel.tremolo, parameter);
    channel.volumeOffset += channel.tremolo.output;
    channel.updateFlags |= ChannelState::updateVolume;
}

// The tracker's tremolo ramp flips by the vibrato's position, not its own (TremoloVibrato.xm).
void tremoloOtherTicks(CommandContext& context, int) {
    ChannelState& channel = context.channel;
    Oscillator& tremolo = channel.tremolo;
    const int value = (tremolo.waveform & 3) == 1
                          ? rampValue(tremolo.position, channel.vibrato.position)
                          : oscillatorValue(tremolo);
    tremolo.output = value * tremolo.depth / 64;
    channel.volumeOffset += tremolo.output;
    tremolo.position = static_cast<uint8_t>((tremolo.position + tremolo.speed) % 64);
    channel.updateFlags |= ChannelState::updateVolume;
}

void setPanning(CommandContext& context, int parameter) {
    context.channel.panning = parameter;
    context.channel.updateFlags |= ChannelState::updatePanning;
}

void sampleOffset(CommandContext& context, int parameter) {
    const int offset = remembered(context.channel.sampleOffsetMemory, parameter);
    if (cellHasNote(context.cell)) {
        context.channel.sampleOffset = static_cast<uint32_t>(offset * sampleOffsetUnit);
    }
}

bool loopOverrulesLeaving(const Module& module) {
    return module.loopJumpedThisRow && !module.profile->breakBesideLoopLeavesPattern;
}

void positionJump(CommandContext& context, int parameter) {
    Module& module = context.module;
    if (loopOverrulesLeaving(module)) {
        return;
    }
    // A break or loop in an earlier channel of the row is overruled: the jump starts its
    // pattern at row 0, unless a later channel breaks or loops.
    module.nextOrder = parameter;
    module.nextRow = 0;
    module.leavesPatternThisRow = true;
}

void patternBreak(CommandContext& context, int parameter) {
    Module& module = context.module;
    if (loopOverrulesLeaving(module)) {
        return;
    }
    // The parameter is two decimal digits.
    module.nextRow = (parameter >> 4) * 10 + (parameter & 0xF);
    if (!module.leavesPatternThisRow) {
        module.nextOrder = module.orderPosition + 1;
    }
    module.leavesPatternThisRow = true;
}

void setVolume(CommandContext& context, int parameter) {
    setChannelVolume(context.channel, std::min(parameter, maxVolume));
}

void extendedRowTick(CommandContext& context, int parameter) {
    const EffectCommand& command = extendedCommand(parameter);
    if (command.rowTick) {
        command.rowTick(context, parameter & 0xF);
    }
}

void extendedOtherTicks(CommandContext& context, int parameter) {
    const EffectCommand& command = extendedCommand(parameter);
    if (command.otherTicks) {
        command.otherTicks(context, parameter & 0xF);
    }
}

void speedTempo(CommandContext& context, int parameter) {
    Module& module = context.module;
    if (parameter >= firstTempo) {
        setBpm(&module, parameter);
    } else if (parameter != 0 || module.profile->zeroSpeedPlays) {
        module.speed = parameter;
    }
}

void setGlobalVolume(CommandContext& context, int parameter) {
    context.module.globalVolume = std::min(parameter, maxVolume);
}

void globalVolumeSlideRowTick(CommandContext& context, int parameter) {
    remembered(context.channel.globalVolumeSlideMemory, parameter);
}

void globalVolumeSlideOtherTicks(CommandContext& context, int) {
    Module& module = context.module;
    const int amount = slideAmount(context.channel.globalVolumeSlideMemory);
    module.globalVolume = std::clamp(module.globalVolume + amount, 0, maxVolume);
}

void keyOffAtTick(CommandContext& context, int parameter) {
    if (!context.module.profile->keyOffCommandAtOnce && context.module.tick == parameter) {
        keyOffChannel(context.channel, context.instrument, *context.module.profile);
    }
}

void envelopePosition(CommandContext& context, int parameter) {
    ChannelState& channel = context.channel;
    const PlaybackProfile& profile = *context.module.profile;
    setEnvelopePosition(channel.volumeEnvelope, EnvelopeShape::volume(context.instrument, profile),
                        parameter);
    // The tracker moves the panning envelope only where the volume envelope has a sustain
    // point: a quirk songs rely on (SetEnvPos.xm).
    if (context.instrument.volumeEnvelopeFlags & Instrument::envelopeSustain) {
        setEnvelopePosition(channel.panningEnvelope,
                            EnvelopeShape::panning(context.instrument, profile), parameter);
    }
    channel.updateFlags |= ChannelState::updateVolume | ChannelState::updatePanning;
}

void panningSlideRowTick(CommandContext& context, int parameter) {
    remembered(context.channel.panningSlideMemory, parameter);
}

void panningSlideOtherTicks(CommandContext& context, int) {
    ChannelState& channel = context.channel;
    const int memory = channel.panningSlideMemory;
    // x moves right, and only when it is 0 does y move left.
    const int amount = (memory >> 4) != 0 ? memory >> 4 : -(memory & 0xF);
    channel.panning = std::clamp(channel.panning + amount, 0, 255);
    channel.updateFlags |= ChannelState::updatePanning;
}

// The volume change of Rxy's x at each retrigger.
int retriggerVolume(int volume, int change) {
    static constexpr int steps[16] = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
    switch (change) {
        case 0x6:
            return volume * 2 / 3;
        case 0x7:
            return volume / 2;
        case 0xE:
            return volume * 3 / 2;
        case 0xF:
            return volume * 2;
        default:
            return volume + steps[change];
    }
}

// The count runs over every tick of the command's rows and retriggers when it reaches y; an
// instrument number starts it again from 0.
void multiRetriggerOtherTicks(CommandContext& context, int) {
    ChannelState& channel = context.channel;
    const int interval = channel.retriggerMemory & 0xF;
    if (interval == 0 || ++channel.retriggerCount < interval) {
        return;
    }
    channel.retriggerCount = 0;
    setChannelVolume(channel, std::clamp(retriggerVolume(channel.volume, channel.retriggerMemory >> 4),
                                         0, maxVolume));
    retrigger(context);
}

// The row tick counts too, unless the cell's volume column sets a volume above 0 (retrig.xm,
// RetrigTick0.xm).
void multiRetriggerRowTick(CommandContext& context, int parameter) {
    ChannelState& channel = context.channel;
    if (parameter & 0xF) {
        channel.retriggerMemory = static_cast<uint8_t>((channel.retriggerMemory & 0xF0) |
                                                       (parameter & 0xF));
    }
    if (parameter >> 4) {
        channel.retriggerMemory = static_cast<uint8_t>((parameter & 0xF0) |
                                                       (channel.retriggerMemory & 0xF));
    }
    constexpr uint8_t setsVolumeOne = 0x11;
    constexpr uint8_t setsVolumeFull = 0x50;
    if (context.cell.volume < setsVolumeOne || context.cell.volume > setsVolumeFull) {
        multiRetriggerOtherTicks(context, parameter);
    }
}

// Each phase lasts its nibble + 1 ticks, x on, then y off; a restarted tremor turns on on its
// first tick. Row ticks and the rows after it keep what it left.
void tremor(CommandContext& context, int parameter) {
    ChannelState& channel = context.channel;
    const int memory = remembered(channel.tremorMemory, parameter);
    if (channel.tremorTicksLeft == 0) {
        channel.tremorOn = !channel.tremorOn;
        channel.tremorTicksLeft = static_cast<uint8_t>(channel.tremorOn ? memory >> 4 : memory & 0xF);
    } else {
        channel.tremorTicksLeft -= 1;
    }
    channel.tremorSilenced = !channel.tremorOn;
    channel.updateFlags |= ChannelState::updateVolume;
}

void patternLoop(CommandContext& context, int parameter) {
    Module& module = context.module;
    ChannelState& channel = context.channel;
    if (parameter == 0) {
        channel.loopRow = static_cast<uint16_t>(module.row);
        return;
    }
    if (channel.loopCount == 0) {
        channel.loopCount = static_cast<uint8_t>(parameter);
    } else if (--channel.loopCount == 0) {
        return;
    }
    loopBackTo(module, channel.loopRow);
}

void tremoloWaveform(CommandContext& context, int parameter) {
    context.channel.tremolo.waveform = static_cast<uint8_t>(parameter);
}

void fineVolumeUp(CommandContext& context, int parameter) {
    slideVolume(context.channel, remembered(context.channel.fineVolumeUpMemory, parameter));
}

void fineVolumeDown(CommandContext& context, int parameter) {
    slideVolume(context.channel, -remembered(context.channel.fineVolumeDownMemory, parameter));
}

// On the other ticks only; each retrigger starts Rxy's count again, which E9x never advances.
void retriggerEvery(CommandContext& context, int parameter) {
    if (parameter != 0 && context.module.tick % parameter == 0) {
        context.channel.retriggerCount = 0;
        retrigger(context);
    }
}

// E90 on a row without a note restarts the sample on the row tick, as a note would (E90.xm).
void retriggerOnRowTick(CommandContext& context, int parameter) {
    const uint8_t note = context.cell.note;
    if (parameter == 0 && (note == 0 || note == PatternCell::keyOffNote)) {
        retrigger(context);
    }
}

void noteCut(CommandContext& context, int parameter) {
    if (context.module.tick == parameter) {
        setChannelVolume(context.channel, 0);
    }
}

void patternDelay(CommandContext& context, int parameter) {
    // The last delay of a row counts, EE0 included (PatternDelaysRetrig.xm).
    context.module.patternDelay = parameter;
}

void arpeggioRowTick(CommandContext&, int) {}

// Indexed by effect number: 0-9, then A-Z as 10-35.
constexpr EffectCommand effectCommands[36] = {
    {arpeggioRowTick, arpeggioOtherTicks},
    {portamentoUpRowTick, portamentoUpOtherTicks},
    {portamentoDownRowTick, portamentoDownOtherTicks},
    {tonePortamentoRowTick, tonePortamentoOtherTicks},
    {vibratoRowTick, vibratoOtherTicks},
    {tonePortamentoVolumeSlideRowTick, tonePortamentoVolumeSlideOtherTicks},
    {vibratoVolumeSlideRowTick, vibratoVolumeSlideOtherTicks},
    {tremoloRowTick, tremoloOtherTicks},
    {setPanning, nullptr},
    {sampleOffset, nullptr},
    {volumeSlideRowTick, volumeSlideOtherTicks},  // A
    {positionJump, nullptr},                      // B
    {setVolume, nullptr},                         // C
    {patternBreak, nullptr},                      // D
    {extendedRowTick, extendedOtherTicks},        // E
    {speedTempo, nullptr},                        // F
    {setGlobalVolume, nullptr},                   // G
    {globalVolumeSlideRowTick, globalVolumeSlideOtherTicks},  // H
    {}, {},                                       // I, J
    {nullptr, keyOffAtTick},                      // K: its row tick is the note column's
    {envelopePosition, nullptr},                  // L
    {}, {}, {},                                   // M, N, O
    {panningSlideRowTick, panningSlideOtherTicks},  // P
    {},                                           // Q
    {multiRetriggerRowTick, multiRetriggerOtherTicks},  // R
    {},                                           // S
    {nullptr, tremor},                            // T
    {}, {}, {},                                   // U, V, W
    {extraFineRowTick, nullptr},                  // X
    {}, {},                                       // Y, Z
};

// Indexed by the high nibble of E's parameter; the steps get its low nibble.
constexpr EffectCommand extendedCommands[16] = {
    {},                                // E0
    {finePortamentoUp, nullptr},       // E1
    {finePortamentoDown, nullptr},     // E2
    {glissandoControl, nullptr},       // E3
    {vibratoWaveform, nullptr},        // E4
    {},                                // E5: the note column reads it
    {patternLoop, nullptr},            // E6
    {tremoloWaveform, nullptr},        // E7
    {},                                // E8
    {retriggerOnRowTick, retriggerEvery},  // E9
    {fineVolumeUp, nullptr},           // EA
    {fineVolumeDown, nullptr},         // EB
    {noteCut, noteCut},                // EC
    {},                                // ED: the replay delays the whole cell
    {patternDelay, nullptr},           // EE
    {},                                // EF
};

constexpr EffectCommand noCommand{};

}  // namespace

const EffectCommand& effectCommand(int effect) {
    return effect >= 0 && effect < 36 ? effectCommands[effect] : noCommand;
}

const EffectCommand& extendedCommand(int parameter) {
    return extendedCommands[(parameter >> 4) & 0xF];
}
