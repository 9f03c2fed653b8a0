#pragma once

#include "music/module.h"

// What a command sees of the channel it acts on, on the tick it acts.
struct CommandContext {
    Module& module;
    ChannelState& channel;
    const PatternCell& cell;
    const Instrument& instrument;
    const Sample& sample;
};

using CommandStep = void (*)(CommandContext& context, int parameter);

// One effect command: what it does on the row tick and on the other ticks of its row. Either
// may be null. Memories are kept in the channel by the steps themselves.
struct EffectCommand {
    CommandStep rowTick;
    CommandStep otherTicks;
};

// The effect command numbered effect (0..35, K is 20), or a command that does nothing.
const EffectCommand& effectCommand(int effect);
// The E command of the parameter's high nibble.
const EffectCommand& extendedCommand(int parameter);

// A command's memory: a non-zero parameter replaces it; returns what it holds.
uint8_t remembered(uint8_t& memory, int parameter);
// Vibrato's and tremolo's memories: the non-zero nibbles of the parameter, speed and depth.
void rememberNibbles(Oscillator& oscillator, int parameter);

// The steps the volume column shares with the effect commands. Setting or sliding the
// volume ends a tremor's silence.
void setChannelVolume(ChannelState& channel, int volume);
void slideVolume(ChannelState& channel, int amount);
void slidePanning(ChannelState& channel, int amount);
void slidePeriod(CommandContext& context, int amount);
// One tick of tone portamento towards the channel's target period at speed.
void slideToTarget(CommandContext& context, int speed);
// Under glissando, the pitch heard on the semitone nearest the slide; also its row tick.
void applyGlissando(CommandContext& context);
// One tick of the channel's vibrato.
void runVibrato(ChannelState& channel);
// The vibrato's position moved on by its speed, the pitch left as it is.
void advanceVibrato(ChannelState& channel);
// The vibrato's row tick: the pitch its last tick gave is held, the wave does not move.
void holdVibrato(ChannelState& channel);
// Whether the cell's effect column runs a vibrato (4xy or 6xy) that profile plays.
bool effectColumnVibrates(const PlaybackProfile& profile, const PatternCell& cell);
// The waveform of a vibrato or tremolo at position 0..63, -255..255.
int oscillatorValue(const Oscillator& oscillator);
// The tracker's ramp at position 0..63: 8 a position up from 0 over each half, the second
// half below 0, flipped (255 less it) while flipPosition is in its second half.
int rampValue(int position, int flipPosition);
