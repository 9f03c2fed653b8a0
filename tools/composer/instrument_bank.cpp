#include "instrument_bank.h"

#include "drum_synth.h"
#include "tone_synth.h"

namespace composer {
namespace {

// Drums are made at 44100 Hz and played at C-4: 29 semitones and -28/128 above the format's
// 8363 Hz puts C-4 at 44094 Hz.
constexpr std::int8_t drumRelativeNote = 29;
constexpr std::int8_t drumFinetune = -28;

// Tones are one cycle long per `bassCycle` or `leadCycle` frames; raising the rate by two
// octaves (bass) or one (lead) makes C-4 sound at about 261 Hz.
constexpr std::int8_t bassRelativeNote = 24;
constexpr std::int8_t leadRelativeNote = 12;

XmInstrument drum(std::vector<std::int16_t> frames, std::uint8_t volume, std::uint8_t panning) {
    XmSample sample;
    sample.frames = std::move(frames);
    sample.volume = volume;
    sample.panning = panning;
    sample.relativeNote = drumRelativeNote;
    sample.finetune = drumFinetune;
    XmInstrument instrument;
    instrument.samples.push_back(std::move(sample));
    return instrument;
}

XmSample loopedTone(std::vector<std::int16_t> frames, std::int8_t relativeNote,
                    std::uint8_t volume) {
    XmSample sample;
    sample.looped = true;
    sample.loopStart = 0;
    sample.loopLength = static_cast<std::uint32_t>(frames.size());
    sample.frames = std::move(frames);
    sample.volume = volume;
    sample.relativeNote = relativeNote;
    return sample;
}

// A quick attack, a fall to the sustain level that holds until key-off, then a release; the
// fadeout finishes whatever the release leaves.
XmInstrument bass() {
    XmInstrument instrument;
    instrument.samples.push_back(loopedTone(tones::bass(), bassRelativeNote, 48));
    instrument.volumeEnvelope.points = {{0, 48}, {2, 64}, {10, 54}, {40, 40}, {48, 0}};
    instrument.volumeEnvelope.sustainPoint = 3;
    instrument.fadeout = 1024;
    return instrument;
}

// The lead and pads share this instrument. Its sample's default volume is the level of the
// echoes, whose cells carry a panning instead of a volume.
XmInstrument lead() {
    XmInstrument instrument;
    instrument.samples.push_back(loopedTone(tones::lead(), leadRelativeNote, 22));
    instrument.volumeEnvelope.points = {{0, 52}, {1, 64}, {16, 50}, {40, 0}};
    instrument.volumeEnvelope.sustainPoint = 2;
    instrument.fadeout = 512;
    return instrument;
}

}  // namespace

std::vector<XmInstrument> buildInstruments() {
    std::vector<XmInstrument> instruments(instrumentSlots);
    instruments[kickInstrument - 1] = drum(drums::kick(), 64, 128);
    instruments[clapInstrument - 1] = drum(drums::clap(), 56, 128);
    instruments[hatInstrument - 1] = drum(drums::hat(), 40, 150);
    instruments[bassInstrument - 1] = bass();
    instruments[leadInstrument - 1] = lead();
    return instruments;
}

}  // namespace composer
