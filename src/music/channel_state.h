#pragma once

#include <cstdint>

struct Voice;

// What the replay engine keeps per pattern channel.
struct ChannelState {
    enum UpdateFlag : uint8_t { updatePitch = 1, updateVolume = 2, updatePanning = 4, trigger = 8 };

    uint8_t note;  // 0-based
    uint8_t updateFlags;
    Voice* voice;
    int period;
    int volume;
    int panning;  // slides may leave 0..255; the voice clamps it
    int periodOffset;
    int envelopeTick;
    int envelopePoint;
    int envelopeValue;  // 16.16
    int envelopeVolume;
    int envelopeStep;  // 16.16
    uint8_t envelopeDone;
    int panningEnvelopeValue;
    int fadeoutVolume;
    uint8_t keyOff;
    uint8_t instrument;  // 0-based
    uint8_t volumeSlideMemory;
};
