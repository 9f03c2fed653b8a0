#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace composer {

// One pattern cell as the file stores it: note 0 empty, 1..96 a note (1 is the lowest C), 97
// key-off; instrument 0 none, else 1-based; volume the volume-column byte; effect and parameter.
struct XmCell {
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;

    bool empty() const {
        return note == 0 && instrument == 0 && volume == 0 && effect == 0 && parameter == 0;
    }
    bool operator==(const XmCell&) const = default;
};

struct XmPattern {
    int rowCount = 64;
    std::vector<XmCell> cells;  // rowCount x channelCount, row by row
};

struct XmEnvelopePoint {
    std::uint16_t x = 0;  // tick
    std::uint16_t y = 0;  // 0..64
};

// A volume envelope; an envelope with fewer than two points is off.
struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;
    int sustainPoint = -1;  // -1: no sustain
    int loopStart = -1;     // -1: no loop
    int loopEnd = -1;
};

struct XmSample {
    std::vector<std::int16_t> frames;  // written as 16-bit, delta-coded
    bool looped = false;               // forward loop over [loopStart, loopStart + loopLength)
    std::uint32_t loopStart = 0;       // in frames
    std::uint32_t loopLength = 0;      // in frames
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;  // 0 left, 255 right
    std::int8_t relativeNote = 0;
};

// An instrument; its key map sends every note to the first sample.
struct XmInstrument {
    std::vector<XmSample> samples;
    XmEnvelope volumeEnvelope;
    std::uint16_t fadeout = 0;  // as the file stores it
};

struct XmSong {
    std::string name;
    std::uint16_t restartPosition = 0;
    std::uint16_t channelCount = 8;
    std::uint16_t flags = 1;  // bit 0: linear frequency table
    std::uint16_t speed = 3;
    std::uint16_t bpm = 178;
    std::vector<std::uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

}  // namespace composer
