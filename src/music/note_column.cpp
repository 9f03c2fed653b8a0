#include "music/note_column.h"

#include <algorithm>

#include "music/envelope.h"
#include "music/voice_update.h"
#include "music/volume_column.h"

namespace {

constexpr int effectTonePortamento = 0x3;
constexpr int effectTonePortamentoVolumeSlide = 0x5;
constexpr int effectExtended = 0xE;
constexpr int effectKeyOff = 0x14;
constexpr int extendedFinetune = 0x5;
constexpr int maxVolume = 64;
constexpr int fullFade = 65536;
constexpr int centrePanningEnvelope = 32;
// Real notes run from C-0 (0) to B-9 (119); the tracker plays up to A#9 (118).
constexpr int highestRealNote = 119;
constexpr int highestTrackerNote = 118;
// Real note -1 still plays, at the pitch the channel had.
constexpr int lowestTrackerNote = -1;

// The instrument's fadeout rate stays with the channel until the next restart, whatever the
// channel plays meanwhile (SampleChange.xm's recording).
void restartEnvelopes(ChannelState& channel, const Instrument& instrument) {
    restartEnvelope(channel.volumeEnvelope, maxVolume);
    restartEnvelope(channel.panningEnvelope, centrePanningEnvelope);
    channel.keyOff = 0;
    channel.fadeoutVolume = fullFade;
    channel.fadeoutRate = instrument.fadeout;
    channel.autoVibratoTicks = 0;
    channel.autoVibratoPosition = 0;
    channel.tremorOn = 0;
    channel.tremorTicksLeft = 0;
}

void resetVolumeAndPanning(ChannelState& channel, const Sample& sample) {
    setChannelVolume(channel, sample.volume);
    channel.panning = sample.panning;
    channel.updateFlags |= ChannelState::updatePanning;
}

// A note restarts the vibrato and tremolo where their waveform's bit 2 is clear; its pitch
// holds nothing of the vibrato's last tick.
void restartOscillators(ChannelState& channel) {
    channel.vibrato.output = 0;
    if (!(channel.vibrato.waveform & 4)) {
        channel.vibrato.position = 0;
    }
    if (!(channel.tremolo.waveform & 4)) {
        channel.tremolo.position = 0;
    }
}

// The finetune of the row's note: E5x's, otherwise the sample's for a new note and the
// channel's, that of its last note, for the target of tone portamento (finetune.xm).
int finetuneOf(const Module& module, const ChannelState& channel, const PatternCell& cell,
               const Sample& sample, bool portamento) {
    const bool setsFinetune = cell.effect == effectExtended &&
                              (cell.parameter >> 4) == extendedFinetune &&
                              !profileIgnores(*module.profile, cell.effect, cell.parameter);
    if (setsFinetune) {
        return ((cell.parameter & 0xF) - 8) * 16;
    }
    return portamento ? channel.finetune : sample.finetune;
}

// What a cell asks of the note column, worked out before the channel changes.
struct CellReading {
    bool volumeColumnSlidesToNote;
    bool portamento;
    bool keyOffCommand;
    bool releasesOnly;  // a key-off that only releases the key
    bool hasNote;
    bool outsideTheRange;  // a note the tracker takes as none
    bool delayedNote;
};

Selection selectionOf(const Module& module, int instrumentIndex, int note) {
    if (instrumentIndex >= module.instrumentCount) {
        return {emptyInstrument(), emptySample()};
    }
    Instrument* instrument = &module.instruments[instrumentIndex];
    if (note >= Instrument::keyCount) {
        return {instrument, emptySample()};
    }
    return {instrument, instrument->sample(instrument->keyMap[note])};
}

// Whether the cell's new note, with the relative note of the sample it would play, falls
// outside what the tracker plays: such a note is taken as none, and an instrument number beside
// it as one without a note (ft2_note_range.xm's instrument names).
bool outsideTheRange(const Module& module, const ChannelState& channel, const PatternCell& cell) {
    int instrumentIndex = channel.instrument;
    if (cell.instrument != 0) {
        instrumentIndex = cell.instrument - 1;
    } else if (channel.namedInstrument != 0) {
        instrumentIndex = channel.namedInstrument - 1;
    }
    const Sample& sample = *selectionOf(module, instrumentIndex, cell.note - 1).sample;
    const int realNote = sample.relativeNote + cell.note - 1;
    return realNote < lowestTrackerNote || realNote > highestTrackerNote;
}

CellReading readCell(const Module& module, const ChannelState& channel, const PatternCell& cell) {
    const PlaybackProfile& profile = *module.profile;
    CellReading reading{};
    reading.volumeColumnSlidesToNote = volumeColumnPortamento(module, cell.volume);
    // A note that EDx delays plays as a new note even under the column's tone portamento,
    // which slides on towards its target (PortaDelay.xm).
    const bool delayedUnderPortamento = module.tick != 0 && reading.volumeColumnSlidesToNote;
    reading.portamento = cell.effect == effectTonePortamento ||
                         cell.effect == effectTonePortamentoVolumeSlide ||
                         (reading.volumeColumnSlidesToNote && !delayedUnderPortamento);
    reading.keyOffCommand =
        cell.effect == effectKeyOff && (profile.keyOffCommandAtOnce || cell.parameter == 0);
    // The tracker's K00 takes the note's place; beside a slide to the note it only releases
    // the key, and the note is the slide's target.
    const bool keyOffAtRowTick = reading.keyOffCommand && !profile.keyOffCommandAtOnce;
    reading.releasesOnly = keyOffAtRowTick && reading.volumeColumnSlidesToNote;
    reading.hasNote = cell.note != 0 && cell.note != PatternCell::keyOffNote &&
                      (!keyOffAtRowTick || reading.releasesOnly);
    reading.outsideTheRange = reading.hasNote && !reading.portamento &&
                              profile.notesOutsideTheRangeAreNone &&
                              outsideTheRange(module, channel, cell);
    reading.hasNote = reading.hasNote && !reading.outsideTheRange;
    // A note that EDx delays, a key-off one or none too, may start the envelopes, fadeout,
    // key-off state and tremor's count again (ft2_tremor_reset.xm); on its row tick a note
    // without an instrument number keeps them.
    reading.delayedNote =
        module.tick != 0 && (cell.note == 0 || cell.note == PatternCell::keyOffNote ||
                             (reading.hasNote && !reading.portamento));
    return reading;
}

bool playsNoInstrument(const Module& module, const ChannelState& channel) {
    return channel.instrument >= module.instrumentCount ||
           (!channel.numbered && module.profile->channelsStartWithoutInstrument);
}

// In the tracker an instrument number without a note, beside a key-off or a note outside the
// range too, resets the playing instrument (ft2_no_note_ins_envelope.xm), and the next note
// without a number plays it (ft2_envelope_invalid_ins.xm, SampleChange.xm); on a channel that
// plays no instrument it takes over at once (ft2_invalid_ins_defaults.xm), and the next note
// resets the instrument again, as though the number stood beside it (PanMemory.xm: its panning
// before that note is lost). The show's engine switches to it at once.
void takeInstrumentNumber(const Module& module, ChannelState& channel, const PatternCell& cell,
                          const CellReading& reading) {
    const PlaybackProfile& profile = *module.profile;
    const bool switchesInstrument = reading.hasNote || profile.instrumentWithoutNoteSwitches ||
                                    playsNoInstrument(module, channel);
    if (cell.instrument != 0 && !reading.portamento && switchesInstrument) {
        channel.instrument = cell.instrument - 1;
        channel.namedInstrument = 0;
        channel.numbered = 1;
        channel.resetAwaitsNote = !reading.hasNote && !profile.instrumentWithoutNoteSwitches;
    } else if (cell.instrument != 0 && !reading.hasNote && !profile.instrumentWithoutNoteSwitches) {
        channel.namedInstrument = cell.instrument;
    } else if (reading.hasNote && !reading.portamento && channel.namedInstrument != 0) {
        channel.instrument = channel.namedInstrument - 1;
        channel.namedInstrument = 0;
    }
}

// The period of the cell's note: a new note's, or tone portamento's target.
void takeNotePitch(const Module& module, ChannelState& channel, const PatternCell& cell,
                   const Sample& sample, bool portamento) {
    const PlaybackProfile& profile = *module.profile;
    // Signed and clamped: a negative relative note makes a low note, not a wrapped one.
    const int unclampedNote = sample.relativeNote + cell.note - 1;
    const int realNote = std::clamp(unclampedNote, 0, highestRealNote);
    const bool keepsPitch = unclampedNote == -1 && profile.noteBelowTheRangeKeepsPitch;
    channel.finetune = finetuneOf(module, channel, cell, sample, portamento);
    const int period = notePeriod(module, realNote, channel.finetune);
    channel.targetReached = 0;
    if (!portamento) {
        // Only a note under tone portamento sets its target.
        if (!keepsPitch) {
            channel.period = period;
        }
        // A channel without a pitch yet has nothing to restart, but for a note just below the
        // range: the tracker starts it at pitch 0, holding its first frame (lowest.xm's
        // recording).
        channel.updateFlags = channel.period != 0 || keepsPitch ? ChannelState::trigger : 0;
        restartOscillators(channel);
    } else if (profile.portamentoNoteRestarts) {
        // The unchanged note restarts at the unchanged period.
        channel.updateFlags = ChannelState::trigger;
    } else {
        channel.targetPeriod = period;
    }
}

// The instrument number's reset of the instrument state, and the key-off of the cell.
void takeInstrumentStateAndKeyOff(const Module& module, ChannelState& channel,
                                  const PatternCell& cell, const CellReading& reading,
                                  const Selection& selection) {
    const PlaybackProfile& profile = *module.profile;
    // The tracker's key-off note beside an instrument number comes before the number's reset:
    // the volume the number sets stands, so only the key is released, and when EDx delays the
    // cell the number's restart of the envelopes undoes even that (keyoff+instr.xm,
    // ft2_delay_defaults.xm).
    const bool keyOffBesideNumber =
        profile.keyOffZeroesVolume && cell.note == PatternCell::keyOffNote && cell.instrument != 0;
    // Delayed by EDx, a key-off on an instrument with a volume envelope resets the instrument
    // as a number does and releases nothing (ft2_delay_defaults.xm).
    const bool delayedKeyOffResets =
        profile.delayedNoteRestartsEnvelopes && module.tick != 0 &&
        cell.note == PatternCell::keyOffNote &&
        (selection.instrument->volumeEnvelopeFlags & Instrument::envelopeOn);
    // On its row tick a key-off beside a number, K00 too, resets only the volume and panning:
    // the envelopes, the fade and the tremor's count run on (ft2_tremor_reset.xm,
    // RetrigFade.xm).
    const bool keepsEnvelopes = profile.keyOffBesideNumberKeepsEnvelopes && module.tick == 0 &&
                                (cell.note == PatternCell::keyOffNote || reading.keyOffCommand);
    if (cell.instrument != 0 || delayedKeyOffResets) {
        resetVolumeAndPanning(channel, *selection.sample);
        // Beside a note outside the range the number's own instrument gives the fadeout rate,
        // though the playing one gives all else (ft2_note_range_instrument_fade.xm).
        const Instrument& restarting =
            reading.outsideTheRange && cell.instrument != 0
                ? *selectionOf(module, cell.instrument - 1, 0).instrument
                : *selection.instrument;
        if (!keepsEnvelopes) {
            restartEnvelopes(channel, restarting);
        }
        // The number starts Rxy's count again, a note without one does not, nor one beside a
        // key-off (retrig.xm, RetrigTick0.xm).
        if (cell.note != PatternCell::keyOffNote) {
            channel.retriggerCount = 0;
        }
    } else if (reading.delayedNote && profile.delayedNoteRestartsEnvelopes) {
        restartEnvelopes(channel, *selection.instrument);
    }
    if (keyOffBesideNumber || delayedKeyOffResets) {
        channel.keyOff = module.tick == 0;
    } else if (reading.releasesOnly) {
        channel.keyOff = 1;
    } else if (cell.note == PatternCell::keyOffNote || reading.keyOffCommand) {
        keyOffChannel(channel, *selection.instrument, profile);
    }
}

}  // namespace

Selection selectSample(const Module& module, const ChannelState& channel) {
    if (playsNoInstrument(module, channel)) {
        return {emptyInstrument(), emptySample()};
    }
    return selectionOf(module, channel.instrument, channel.note);
}

Selection takeCell(Module& module, ChannelState& channel, const PatternCell& row) {
    const CellReading reading = readCell(module, channel, row);
    PatternCell cell = row;
    if (channel.resetAwaitsNote && reading.hasNote && !reading.portamento && cell.instrument == 0) {
        cell.instrument = channel.namedInstrument != 0 ? channel.namedInstrument
                                                       : channel.instrument + 1;
    }
    takeInstrumentNumber(module, channel, cell, reading);
    if (reading.hasNote && !reading.portamento) {
        channel.note = cell.note - 1;
    }
    Selection selection = selectSample(module, channel);
    channel.updateFlags = 0;
    channel.sampleOffset = 0;
    if (reading.hasNote) {
        takeNotePitch(module, channel, cell, *selection.sample, reading.portamento);
    }
    channel.periodOffset = 0;
    channel.volumeOffset = 0;
    channel.updateFlags |= ChannelState::updatePitch | ChannelState::updateVolume;
    takeInstrumentStateAndKeyOff(module, channel, cell, reading, selection);
    CommandContext context{module, channel, cell, *selection.instrument, *selection.sample};
    if (cell.volume != 0) {
        volumeColumnRowTick(context, cell.volume);
    }
    return selection;
}

void keyOffChannel(ChannelState& channel, const Instrument& instrument,
                   const PlaybackProfile& profile) {
    channel.keyOff = 1;
    if (!(instrument.volumeEnvelopeFlags & Instrument::envelopeOn)) {
        if (profile.keyOffZeroesVolume) {
            channel.volume = 0;
        } else {
            channel.volumeEnvelope.output = 0;
        }
    }
    channel.updateFlags |= ChannelState::updateVolume;
}

void retrigger(CommandContext& context) {
    context.channel.updateFlags |= ChannelState::trigger | ChannelState::updatePitch |
                                   ChannelState::updateVolume | ChannelState::updatePanning;
}
