#pragma once

#include <cstdint>

struct Voice;

// Where one envelope of a channel has got to.
struct EnvelopeState {
    int tick;
    int point;  // the point reached next
    int value;  // 16.16
    int step;   // 16.16 per tick
    int output;
    uint8_t done;
    uint8_t held;  // has waited at its sustain point
};

// A vibrato or tremolo: its speed, depth, waveform (bit 2 keeps the position on a new note),
// position 0..63, and the offset its last tick gave, which the next row tick holds.
struct Oscillator {
    uint8_t speed;
    uint8_t depth;
    uint8_t waveform;
    uint8_t position;
    int output;
};

// What the replay engine keeps per pattern channel.
struct ChannelState {
    enum UpdateFlag : uint8_t { updatePitch = 1, updateVolume = 2, updatePanning = 4, trigger = 8 };

    uint8_t note;  // 0-based
    int finetune;  // of the last note, -128..127
    uint8_t updateFlags;
    Voice* voice;
    int period;
    int volume;
    int panning;       // slides may leave 0..255; the voice clamps it
    int periodOffset;  // 1/64 semitones up, for this tick only
    int volumeOffset;  // for this tick only
    EnvelopeState volumeEnvelope;
    EnvelopeState panningEnvelope;  // output 32 is the centre
    int fadeoutVolume;
    int fadeoutRate;  // per tick after a key-off, taken from the instrument at each restart
    uint8_t keyOff;
    uint8_t instrument;  // 0-based
    uint8_t namedInstrument;  // 1-based, 0 none: named without a note, played by the next note
    uint8_t numbered;  // an instrument number has come since the start
    // A number came without a note while nothing of an instrument played: the next note takes
    // the instrument's volume, panning and envelopes as though the number stood beside it.
    uint8_t resetAwaitsNote;
    uint8_t volumeSlideMemory;
    int targetPeriod;  // of tone portamento
    // Tone portamento reached its target: it slides no more until a note comes, which aims it
    // at the target again (PortaResetDirection.xm).
    uint8_t targetReached;
    uint32_t sampleOffset;  // frames into the sample at the next trigger

    // Effect memories, as the tracker keeps them: one per command that has one.
    uint8_t portamentoUpMemory;
    uint8_t portamentoDownMemory;
    uint8_t tonePortamentoMemory;
    uint8_t finePortamentoUpMemory;
    uint8_t finePortamentoDownMemory;
    uint8_t extraFineUpMemory;
    uint8_t extraFineDownMemory;
    uint8_t fineVolumeUpMemory;
    uint8_t fineVolumeDownMemory;
    uint8_t globalVolumeSlideMemory;
    uint8_t panningSlideMemory;
    uint8_t sampleOffsetMemory;
    uint8_t retriggerMemory;
    uint8_t tremorMemory;
    Oscillator vibrato;
    uint8_t vibratoInEffectColumn;  // the last row's effect column held 4xy or 6xy
    Oscillator tremolo;
    uint8_t glissando;
    uint8_t retriggerCount;
    // Tremor: whether its phase is the on one, the ticks left of the phase, and whether it
    // silenced the voice; the silence lasts until a command or instrument sets the volume.
    uint8_t tremorOn;
    uint8_t tremorTicksLeft;
    uint8_t tremorSilenced;
    uint16_t loopRow;
    uint8_t loopCount;
    int autoVibratoPosition;
    int autoVibratoTicks;
};
