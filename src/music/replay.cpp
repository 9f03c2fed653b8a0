#include "music/replay.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "music/envelope.h"
#include "music/note_column.h"
#include "music/volume_column.h"
#include "music/voice_update.h"

namespace {

constexpr int effectExtended = 0xE;
constexpr int extendedNoteDelay = 0xD;
constexpr int autoVibratoSweepUnit = 256;
constexpr int volumeColumnVibrato = 0xB;
// 240 stays below 255, so the uint8_t counters in loopJumps cannot wrap.
constexpr int maxLoopJumpsFromARow = 15 * 16;

const PatternCell* rowCells(const Module& module) {
    const Pattern& pattern = module.patterns[module.orderTable[module.orderPosition]];
    return pattern.cells + module.row * module.channelCount;
}

// The tick a cell's note waits for under ED, or 0.
int noteDelay(const Module& module, const PatternCell& cell) {
    // Parameter 0xD3 waits for tick 3. 0xD0 gives 0, which the callers treat as no delay.
    const bool delays = cell.effect == effectExtended && (cell.parameter >> 4) == extendedNoteDelay &&
                        !profileIgnores(*module.profile, cell.effect, cell.parameter);
    return delays ? cell.parameter & 0xF : 0;
}

// The instrument's vibrato, deepening over its sweep ticks after the note starts; a key-off
// stops the deepening where it stands (AutoVibratoSweepKeyOff.xm). At full depth it moves the
// pitch by up to depth units, a quarter of what the vibrato command of that depth does, as the
// tracker's own recording in AutoVibratoSweepKeyOff.xm shows.
void runAutoVibrato(ChannelState& channel, const Instrument& instrument) {
    if (instrument.vibratoDepth == 0 || instrument.vibratoRate == 0) {
        return;
    }
    const int sweep = instrument.vibratoSweep;
    const int ramp = sweep == 0 || channel.autoVibratoTicks >= sweep
                         ? autoVibratoSweepUnit
                         : channel.autoVibratoTicks * autoVibratoSweepUnit / sweep;
    if (!channel.keyOff) {
        channel.autoVibratoTicks += 1;
    }
    Oscillator wave{};
    // The instrument's waveforms: sine, square, ramp up, ramp down; positions 0..255.
    static constexpr uint8_t waveforms[4] = {0, 2, 1, 1};
    wave.waveform = waveforms[instrument.vibratoType & 3];
    wave.position = static_cast<uint8_t>(channel.autoVibratoPosition / 4);
    int value = oscillatorValue(wave);
    if ((instrument.vibratoType & 3) == 2) {
        value = -value;
    }
    channel.periodOffset += value * instrument.vibratoDepth * ramp / (autoVibratoSweepUnit * 255);
    channel.autoVibratoPosition = (channel.autoVibratoPosition + instrument.vibratoRate) & 255;
    channel.updateFlags |= ChannelState::updatePitch;
}

// After a row tick's commands: what the vibrato held lasts for this row tick only, unless the
// profile keeps it until a row without 4xy or 6xy follows one with them; a row that keeps it
// without running 4xy or 6xy holds it too.
void endRowTickOfVibrato(const PlaybackProfile& profile, ChannelState& channel,
                         const PatternCell& cell) {
    const bool vibrates = effectColumnVibrates(profile, cell);
    if (!profile.vibratoPitchOutlastsItsRow || (!vibrates && channel.vibratoInEffectColumn)) {
        channel.vibrato.output = 0;
    } else if (!vibrates) {
        holdVibrato(channel);
    }
    channel.vibratoInEffectColumn = vibrates;
}

// The per-tick work of the instrument: envelopes, fadeout and auto-vibrato.
void runInstrument(const Module& module, ChannelState& channel, const Instrument& instrument) {
    if ((instrument.volumeEnvelopeFlags & Instrument::envelopeOn) && !channel.volumeEnvelope.done) {
        stepEnvelope(channel.volumeEnvelope, EnvelopeShape::volume(instrument, *module.profile),
                     channel.keyOff);
        channel.updateFlags |= ChannelState::updateVolume;
    }
    if (channel.keyOff) {
        channel.fadeoutVolume = std::max(0, channel.fadeoutVolume - channel.fadeoutRate);
        channel.updateFlags |= ChannelState::updateVolume;
    }
    if (!module.profile->instrumentModulation) {
        return;
    }
    // A key-off releases a panning envelope only before it has waited at its sustain point:
    // one that waits there keeps that value until the next note (PanSustainRelease.xm).
    if ((instrument.panningEnvelopeFlags & Instrument::envelopeOn) &&
        !channel.panningEnvelope.done) {
        const bool released = channel.keyOff && !channel.panningEnvelope.held;
        stepEnvelope(channel.panningEnvelope,
                     EnvelopeShape::panning(instrument, *module.profile), released);
        channel.updateFlags |= ChannelState::updatePanning;
    }
    runAutoVibrato(channel, instrument);
}

// Every channel's commands act before any voice is updated, so that a global volume set in
// one channel reaches every channel on the same tick.
void updateVoices(Module& module, Sample* const* samples) {
    const bool refresh = module.profile->refreshesVoicesEveryTick;
    for (int index = 0; index < module.channelCount; ++index) {
        ChannelState& channel = module.channels[index];
        if (refresh) {
            channel.updateFlags |= ChannelState::updatePitch | ChannelState::updateVolume |
                                   ChannelState::updatePanning;
        }
        updateVoice(module, channel, samples[index]);
    }
}

void processRow(Module& module) {
    module.nextRow = -1;
    module.nextOrder = -1;
    module.loopJumpedThisRow = false;
    module.leavesPatternThisRow = false;
    const PatternCell* cells = rowCells(module);
    Sample* samples[Module::maxChannels];
    for (int index = 0; index < module.channelCount; ++index) {
        const PatternCell& cell = cells[index];
        ChannelState& channel = module.channels[index];
        Selection selection;
        if (noteDelay(module, cell) == 0) {
            selection = takeCell(module, channel, cell);
        } else {
            selection = selectSample(module, channel);
            channel.updateFlags = 0;
            channel.periodOffset = 0;
            channel.volumeOffset = 0;
        }
        runInstrument(module, channel, *selection.instrument);
        CommandContext context{module, channel, cell, *selection.instrument, *selection.sample};
        const EffectCommand& command = effectCommand(cell.effect);
        if (command.rowTick && !profileIgnores(*module.profile, cell.effect, cell.parameter)) {
            command.rowTick(context, cell.parameter);
        }
        endRowTickOfVibrato(*module.profile, channel, cell);
        // What the tremolo held is this row tick's only: a row without it starts the next
        // from nothing.
        channel.tremolo.output = 0;
        samples[index] = selection.sample;
    }
    updateVoices(module, samples);
}

void processOtherTick(Module& module) {
    const PatternCell* cells = rowCells(module);
    Sample* samples[Module::maxChannels];
    for (int index = 0; index < module.channelCount; ++index) {
        const PatternCell& cell = cells[index];
        ChannelState& channel = module.channels[index];
        Selection selection = selectSample(module, channel);
        channel.periodOffset = 0;
        channel.volumeOffset = 0;
        channel.updateFlags = 0;
        const int delay = noteDelay(module, cell);
        // The tick a delayed cell is taken is its row tick for the volume column.
        const bool takesCell = delay != 0 && delay == module.tick;
        if (takesCell) {
            selection = takeCell(module, channel, cell);
        }
        runInstrument(module, channel, *selection.instrument);
        CommandContext context{module, channel, cell, *selection.instrument, *selection.sample};
        if (!takesCell) {
            volumeColumnOtherTicks(context, cell.volume);
        }
        const EffectCommand& command = effectCommand(cell.effect);
        if (command.otherTicks && !profileIgnores(*module.profile, cell.effect, cell.parameter)) {
            command.otherTicks(context, cell.parameter);
        }
        const bool columnVibrates = !takesCell && (cell.volume >> 4) == volumeColumnVibrato &&
                                    !profileIgnoresVolumeCommand(*module.profile, cell.volume);
        if (module.profile->vibratoPitchOutlastsItsRow && !columnVibrates &&
            !effectColumnVibrates(*module.profile, cell)) {
            holdVibrato(channel);
        }
        samples[index] = selection.sample;
    }
    updateVoices(module, samples);
}

uint8_t& playedRowByte(Module& module, int order, int row) {
    // One bit per row: row 13 is bit 5 of byte 1.
    return module.playedRows[order][row / 8];
}

// Moves to the row after this one, or where a jump or break of this row says.
void chooseNextRow(Module& module) {
    if (module.nextRow == -1) {
        module.nextRow = module.row + 1;
        module.nextOrder = module.orderPosition;
    }
    const int rows = module.patterns[module.orderTable[module.orderPosition]].rowCount;
    // After row 63 of a 64-row pattern nextRow is 64, so play moves to the next order, at row 0
    // unless a pattern loop left a start row. That start row is used once.
    if (module.nextOrder == module.orderPosition && module.nextRow >= rows) {
        module.nextOrder = module.orderPosition + 1;
        module.nextRow = module.nextPatternStartRow;
        module.nextPatternStartRow = 0;
    } else if (module.nextOrder != module.orderPosition) {
        // A jump or break names its own row.
        module.nextPatternStartRow = 0;
    }
    if (module.nextOrder >= module.songLength) {
        module.nextOrder = module.restartPosition;
    }
    const int nextRows = module.patterns[module.orderTable[module.nextOrder]].rowCount;
    // A row the target pattern lacks, such as row 40 in a pattern of 32, becomes row 0.
    if (module.nextRow >= nextRows) {
        module.nextRow = 0;
    }
}

// Every channel's loop start and count as one number, never 0.
uint32_t loopState(const Module& module) {
    uint32_t hash = 2166136261u;
    for (int index = 0; index < module.channelCount; ++index) {
        const ChannelState& channel = module.channels[index];
        hash = (hash ^ channel.loopRow) * 16777619u;
        hash = (hash ^ channel.loopCount) * 16777619u;
    }
    return hash != 0 ? hash : 1;
}

void enterRow(Module& module) {
    if (module.nextOrder >= 0) {
        module.orderPosition = module.nextOrder;
    }
    if (module.nextRow >= 0) {
        module.row = module.nextRow;
    }
    uint8_t& played = playedRowByte(module, module.orderPosition, module.row);
    const uint8_t bit = static_cast<uint8_t>(1 << (module.row % 8));
    // A row that a loop brings back in the loop state of its last visit starts a cycle that no
    // loop count ends (PatLoop-Infinite.xm): the pass ends there, as it does on a row played
    // again without a loop.
    uint32_t& lastState = module.loopStateAtVisit[module.orderPosition][module.row];
    const uint32_t state = loopState(module);
    if ((played & bit) || lastState == state) {
        module.passEnded = true;
    }
    played |= bit;
    lastState = state;
}

}  // namespace

void resetPlayback(Module* module) {
    for (int index = 0; index < Module::voiceCount; ++index) {
        module->voices[index] = Voice{};
        module->voices[index].index = index;
        module->voices[index].stepWhole = 1;
    }
    module->nextOrder = -1;
    module->nextRow = -1;
    module->patternDelay = 0;
    module->nextPatternStartRow = 0;
    module->passEnded = false;
    std::memset(module->playedRows, 0, sizeof module->playedRows);
    std::memset(module->loopJumps, 0, sizeof module->loopJumps);
    std::memset(module->loopStateAtVisit, 0, sizeof module->loopStateAtVisit);
    module->globalVolume = module->initialGlobalVolume;
    module->speed = module->defaultSpeed;
    module->row = 0;
    module->orderPosition = 0;
    module->samplesLeftInTick = 0;
    module->tick = 0;
    setBpm(module, module->defaultBpm);
    const int channels = std::clamp<int>(module->channelCount, 0, Module::maxChannels);
    for (int index = 0; index < channels; ++index) {
        module->channels[index] = ChannelState{};
        module->channels[index].voice = &module->voices[index];
    }
}

void setBpm(Module* module, int bpm) {
    module->bpm = bpm;
    // In extended precision with single-precision constants: 178 BPM gives 619, 125 gives 882.
    const long double millisecondsPerTick = 1000.0L / (bpm * static_cast<long double>(0.4f));
    module->samplesPerTick = static_cast<int>(millisecondsPerTick * module->mixRate *
                                              static_cast<long double>(0.001f));
}

void processTick(Module* module) {
    // A patternDelay of 2 at speed 6 makes the row last 18 ticks, as each count adds one full
    // round of ticks.
    if (module->tick == 0 && module->patternDelay > 0) {
        // The row plays again without its notes: every tick of it is an other tick.
        module->patternDelay -= 1;
        processOtherTick(*module);
    } else if (module->tick == 0) {
        enterRow(*module);
        processRow(*module);
        chooseNextRow(*module);
    } else {
        processOtherTick(*module);
    }
    module->tick += 1;
    // A speed of 0 or less also passes this test, so a round is then a single tick.
    if (module->tick >= module->speed) {
        module->tick = 0;
    }
}

void loopBackTo(Module& module, int row) {
    // A loop of two levels jumps from one row at most 15 * 16 times in a pass; more jumps
    // come from loops that never end in a cycle longer than one visit, whose rows then end
    // the pass.
    uint8_t& jumps = module.loopJumps[module.orderPosition][module.row];
    if (jumps < maxLoopJumpsFromARow) {
        jumps += 1;
        for (int r = row; r <= module.row; ++r) {
            playedRowByte(module, module.orderPosition, r) &=
                static_cast<uint8_t>(~(1 << (r % 8)));
        }
    }
    module.nextRow = row;
    if (!module.leavesPatternThisRow || !module.profile->breakBesideLoopLeavesPattern) {
        module.nextOrder = module.orderPosition;
    }
    // Only a jump back: one forward, to a loop start an earlier pattern left, leaves none.
    module.nextPatternStartRow = row <= module.row ? row : 0;
    module.loopJumpedThisRow = true;
}

void beginNextPass(Module& module) {
    std::memset(module.playedRows, 0, sizeof module.playedRows);
    std::memset(module.loopJumps, 0, sizeof module.loopJumps);
    std::memset(module.loopStateAtVisit, 0, sizeof module.loopStateAtVisit);
    module.passEnded = false;
    playedRowByte(module, module.orderPosition, module.row) |=
        static_cast<uint8_t>(1 << (module.row % 8));
    module.loopStateAtVisit[module.orderPosition][module.row] = loopState(module);
}

int64_t framesOfPasses(const Module& song, int passes, int64_t limit) {
    // On the heap: the state is large for a thread's stack.
    const auto copy = std::make_unique<Module>(song);
    Module* module = copy.get();
    resetPlayback(module);
    int64_t frames = 0;
    for (int ended = 0; frames < limit;) {
        module->tickHandler(module);
        if (module->passEnded && ++ended == passes) {
            break;
        }
        if (module->passEnded) {
            beginNextPass(*module);
        }
        frames += module->samplesPerTick;
    }
    return std::min(frames, limit);
}
