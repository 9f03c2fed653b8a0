#pragma once

#include "music/channel_state.h"
#include "music/instrument.h"
#include "music/playback_profile.h"

// One of an instrument's envelopes, as points with their sustain and loop.
struct EnvelopeShape {
    const EnvelopePoint* points;
    int count;
    int sustainPoint;
    int loopStart;
    int loopEnd;
    uint8_t flags;
    int slopeUnit;  // the slope between points is a whole number of these 1/65536ths a tick

    static EnvelopeShape volume(const Instrument& instrument, const PlaybackProfile& profile);
    static EnvelopeShape panning(const Instrument& instrument, const PlaybackProfile& profile);
};

// Sets the envelope back to its first point, with output as its value until the first step.
void restartEnvelope(EnvelopeState& state, int output);
// Advances the envelope by one tick; it holds at the sustain point while the key is down, jumps
// from the loop end back to the loop start and stops at its last point.
void stepEnvelope(EnvelopeState& state, const EnvelopeShape& shape, bool keyOff);
// Moves the envelope to tick, as though it had run to it, that tick's step included, from its
// start; the sustain point does not hold it.
void setEnvelopePosition(EnvelopeState& state, const EnvelopeShape& shape, int tick);
