// The replay engine's commands, family by family: tiny one-channel songs played tick by tick,
// with the value each tick must leave, worked out by hand from the format's rules. Periods are
// linear-table units (64 a semitone; C-4 is 4608) unless a case plays the Amiga table.
#include <gtest/gtest.h>

#include "music/named_case.h"

#include <string>
#include <vector>

#include "music/playback_profile.h"
#include "music/tick_table.h"
#include "support/case_name.h"

namespace {

using xm::Cell;

constexpr uint8_t noteC3 = 37;
constexpr uint8_t noteD4 = 51;
constexpr uint8_t keyOffNote = 97;
constexpr uint8_t effectE = 0xE;
constexpr uint8_t effectG = 0x10;
constexpr uint8_t effectH = 0x11;
constexpr uint8_t effectK = 0x14;
constexpr uint8_t effectR = 0x1B;
constexpr uint8_t effectT = 0x1D;
constexpr uint8_t effectX = 0x21;
constexpr int amigaFlags = 0;

// A sample of 512 frames, enough for sample offsets.
xm::Instrument longInstrument() {
    xm::Instrument instrument;
    instrument.samples.push_back({.values = std::vector<int>(512, 20)});
    return instrument;
}

xm::Instrument withRelativeNote(int relativeNote, int finetune = 0) {
    xm::Instrument instrument = loopingInstrument();
    instrument.samples[0].relativeNote = static_cast<int8_t>(relativeNote);
    instrument.samples[0].finetune = static_cast<int8_t>(finetune);
    return instrument;
}

xm::Instrument withPanningEnvelope(xm::Envelope envelope) {
    xm::Instrument instrument = loopingInstrument();
    instrument.panning = std::move(envelope);
    return instrument;
}

xm::Instrument withVolumeEnvelope(xm::Envelope envelope) {
    xm::Instrument instrument = loopingInstrument();
    instrument.volume = std::move(envelope);
    return instrument;
}

xm::Instrument withAutoVibrato(xm::AutoVibrato vibrato) {
    xm::Instrument instrument = loopingInstrument();
    instrument.vibrato = vibrato;
    return instrument;
}

// The period heard: offsets of arpeggio and vibrato raise the pitch.
int heardPeriod(const ChannelState& channel, const Module&) {
    return channel.period - channel.periodOffset;
}

class PitchSlides : public TickTable {};

TEST_P(PitchSlides, LeaveThesePeriods) {
    check(heardPeriod);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PitchSlides,
    testing::Values(
        // 4 units a tick, the row tick excepted; 100 slides by the memory.
        TickCase{"PortamentoUpAndItsMemory", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = 0x1, .parameter = 2},
                  {.effect = 0x1}},
                 {4608, 4600, 4592, 4584, 4584, 4576, 4568, 4560}},
        TickCase{"PortamentoDown", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = 0x2, .parameter = 3}},
                 {4608, 4620, 4632, 4644}},
        // D-4 (4480) is the target; 0x08 moves 32 units a tick and stops on the target, 300
        // goes on at the remembered speed.
        TickCase{"TonePortamentoStopsAtItsTarget", tracker, 4,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteD4, .effect = 0x3, .parameter = 0x08},
                  {.effect = 0x3}},
                 {4608, 4608, 4608, 4608, 4608, 4576, 4544, 4512, 4512, 4480, 4480, 4480}},
        // Only a note under tone portamento sets its target: after the plain C-4 of row 2, 300
        // slides back to D-4 (4480) at the remembered 0xFF.
        TickCase{"APlainNoteLeavesThePortamentoTarget", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteD4, .effect = 0x3, .parameter = 0xFF},
                  {.note = noteC4},
                  {.effect = 0x3}},
                 {4608, 4608, 4608, 4480, 4608, 4608, 4608, 4480}},
        // Once 3FF has reached D-4 (4480), 300 slides no more without a new note, even after
        // 201 has moved the pitch away (4484).
        TickCase{"TonePortamentoRestsAtItsTarget", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteD4, .effect = 0x3, .parameter = 0xFF},
                  {.effect = 0x2, .parameter = 0x01},
                  {.effect = 0x3}},
                 {4608, 4608, 4608, 4480, 4480, 4484, 4484, 4484}},
        // E31 turns glissando on: 308 slides 32 units a tick towards D-4 (4480), and every
        // tick, the row ticks included, plays the semitone nearest the slide.
        TickCase{"GlissandoPlaysSemitones", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x31},
                  {.note = noteD4, .effect = 0x3, .parameter = 0x08},
                  {.effect = 0x3},
                  {.effect = 0x3},
                  {.effect = 0x3}},
                 {4608, 4608, 4608, 4608, 4608, 4544, 4544, 4544, 4544, 4480}},
        // The show's profile restarts the note at the unchanged period instead.
        TickCase{"TonePortamentoUnderTheShowProfileKeepsThePeriod", show, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteD4, .effect = 0x3, .parameter = 0x08}},
                 {4608, 4608, 4608, 4608}},
        // The volume column's Fx slides at 16 * x, 64 units a tick for F1.
        TickCase{"VolumeColumnTonePortamento", tracker, 3,
                 {{.note = noteC4, .instrument = 1}, {.note = noteD4, .volume = 0xF1}},
                 {4608, 4608, 4608, 4608, 4544, 4480}},
        // The column's F1 sets the speed (64 units) over 301's, and both slides run at it: 128
        // units a tick towards E-4 (4352).
        TickCase{"VolumeColumnSpeedWinsOverTonePortamentos", tracker, 3,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteC4 + 4, .volume = 0xF1, .effect = 0x3, .parameter = 0x01}},
                 {4608, 4608, 4608, 4608, 4480, 4352}},
        // ED2 delays D-4 under the column's FF: it plays at its own period on tick 2, and the
        // slide goes on towards C-3 (5376) at F1's 64 units, from the tick after.
        TickCase{"NoteDelayedUnderVolumeColumnTonePortamento", tracker, 4,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteC3, .volume = 0xF1},
                  {.note = noteD4, .volume = 0xFF, .effect = effectE, .parameter = 0xD2}},
                 {4608, 4608, 4608, 4608, 4608, 4672, 4736, 4800, 4800, 4864, 4480, 4544}},
        // Row tick only: E12 moves 8 units, E10 again by the memory, E23 8 + 4 back.
        TickCase{"FinePortamento", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x12},
                  {.effect = effectE, .parameter = 0x10},
                  {.effect = effectE, .parameter = 0x23}},
                 {4600, 4600, 4592, 4592, 4604, 4604}},
        // One unit a step: X12, X10 by memory, X25.
        TickCase{"ExtraFinePortamento", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectX, .parameter = 0x12},
                  {.effect = effectX, .parameter = 0x10},
                  {.effect = effectX, .parameter = 0x25}},
                 {4606, 4606, 4604, 4604, 4609, 4609}},
        // Speed 6 counts down 5, 4, 3, 2, 1: phases 2, 1, 0, 2, 1, so y (7) before x (3).
        TickCase{"ArpeggioInTheTrackersOrder", tracker, 6,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x37}},
                 {4608, 4160, 4416, 4608, 4160, 4416}},
        // Arpeggio notes stop at C-8 (real note 96, period 1536) where the tracker's note
        // table ends: from real note 94 (1664) 0x35 plays C-8 for +3 and +5, and from real
        // note 100 (1280) it plays C-8 below the note. Speed 6 gives phases 2, 1, 0, 2, 1.
        TickCase{"ArpeggioStopsAtTheEndOfTheNoteTable", tracker, 6,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x35}},
                 {1664, 1536, 1536, 1664, 1536, 1536}, withRelativeNote(46)},
        TickCase{"ArpeggioAboveTheEndOfTheNoteTable", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x35}},
                 {1280, 1536, 1536}, withRelativeNote(52)},
        // C-8 at finetune 0 (1536) is the top whatever the finetune: real note 100 at 64 (1248).
        TickCase{"ArpeggioTopIgnoresTheFinetune", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x11}},
                 {1248, 1536}, withRelativeNote(52, 64)},
        // Beyond the counter's 16 table entries, 16 plays the note and every higher one y:
        // at speed 19 ticks 1 to 6 count 18, 17, 16, 15, 14, 13: y, y, note, note, y, x.
        TickCase{"ArpeggioAtSpeedsAboveSixteen", tracker, 19,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x37}},
                 {4608, 4160, 4160, 4608, 4608, 4160, 4416}},
        // The arpeggio's notes keep the note's finetune: 127 plays as 120 (60 units), C-4 is
        // 4608 - 60, and one semitone up 7680 - 49 * 64 - 60, whole semitones apart.
        TickCase{"ArpeggioKeepsTheFinetune", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x10}},
                 {4548, 4484}, withRelativeNote(0, 127)},
        // After 10A (40 units up: 4568, 48.6 notes) the arpeggio starts from the nearest note,
        // 49, so 011 plays 50 (4480) instead of 4568 - 64.
        TickCase{"ArpeggioFromTheNearestNoteAfterASlide", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = 0x1, .parameter = 0x0A},
                  {.effect = 0x0, .parameter = 0x11}},
                 {4608, 4568, 4568, 4480}},
        // 108 slides C-4 up 32 units, halfway to C#4 (4576): 010 plays one above the lower
        // note, C#4 (4544). 208 lands halfway down to B-3: one above B-3 is C-4 (4608).
        TickCase{"ArpeggioHalfwayUpBetweenNotesTakesTheLowerOne", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = 0x1, .parameter = 0x08},
                  {.effect = 0x0, .parameter = 0x10}},
                 {4608, 4576, 4576, 4544}},
        TickCase{"ArpeggioHalfwayDownBetweenNotesTakesTheLowerOne", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = 0x2, .parameter = 0x08},
                  {.effect = 0x0, .parameter = 0x10}},
                 {4608, 4640, 4640, 4608}},
        TickCase{"ArpeggioUnderTheShowProfileHasNoEnd", show, 3,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x35}},
                 {1664, 1472, 1344}, withRelativeNote(46)},
        TickCase{"ArpeggioInTheShowsOrder", show, 6,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x37}},
                 {4608, 4416, 4160, 4608, 4416, 4160}},
        // Sine of depth 8 at speed 4: positions 0, 4, 8 give 0, 97 and 180 of 255, times 8 / 32,
        // lowering the pitch over the first half of the wave.
        TickCase{"VibratoSine", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = 0x4, .parameter = 0x48}},
                 {4608, 4608, 4632, 4653}},
        // The column's B8 beside 448: both move the wave on, and only the effect's pitch is
        // heard, the column's coming first. 448 takes speed 4 on tick 1, after the column has
        // moved the wave at speed 0: positions 0, 8, 16 give 0, 180 and 255 of 255, times 8 / 32
        // (VibratoDouble.xm's recording).
        TickCase{"VolumeColumnVibratoUnderVibratoMovesOnlyTheWave", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .volume = 0xB8, .effect = 0x4,
                   .parameter = 0x48}},
                 {4608, 4608, 4653, 4671}},
        // The column's A8 and B8 alone: positions 0 and 8 give 0 and 45. That pitch stays
        // through the row without vibrato and the row tick of 400, which goes on from 16 (63)
        // and 24 (45); the row after 400 drops it (VibratoCombinations.xm's recording).
        TickCase{"VolumeColumnVibratoPitchStaysUntilARowAfterVibrato", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xA8},
                  {.volume = 0xB8},
                  {},
                  {.effect = 0x4},
                  {}},
                 {4608, 4608, 4608, 4608, 4608, 4653, 4653, 4653, 4653, 4653, 4671, 4653, 4608,
                  4608, 4608}},
        // B4 beside 418 after A8: on tick 1 the column moves the wave at speed 8 before 418
        // takes speed 1 and depth 8, which plays positions 8 and 10 (45, 53). The row of B0
        // after it starts from the note, then plays 11 and 12 (56, 58); a note drops that pitch
        // (VibratoCombinations.xm's recording).
        TickCase{"VibratoTakesItsSpeedAfterTheColumnsFirstTick", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xA8},
                  {.volume = 0xB4, .effect = 0x4, .parameter = 0x18},
                  {.volume = 0xB0},
                  {.note = noteC4}},
                 {4608, 4608, 4608, 4608, 4653, 4661, 4608, 4664, 4666, 4608, 4608, 4608}},
        // E42 selects the square wave: 255 * 8 / 32 from the first other tick on; the row tick
        // holds the pitch of the row before, which had no vibrato.
        TickCase{"VibratoSquare", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x42},
                  {.effect = 0x4, .parameter = 0x48}},
                 {4608, 4608, 4608, 4608, 4608, 4671, 4671, 4671}},
        // E41's ramp at speed 8: 8 a position down from the note to position 31, then from the
        // top (-255 at 32) down again. 600's row tick holds position 16's pitch, and its other
        // ticks go on from position 24.
        TickCase{"VibratoRampThroughVibratoAndVolumeSlide", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x41},
                  {.effect = 0x4, .parameter = 0x88},
                  {.effect = 0x6}},
                 {4608, 4608, 4608, 4608, 4608, 4608, 4624, 4640, 4640, 4656, 4545, 4561}},
        // A row tick of 448 holds the pitch of the last tick (position 4: 97 * 8 / 32 = 24) and
        // the wave moves on after it (positions 8 and 12: 45 and 58); a note drops what was
        // held and restarts the wave (VibratoWaveforms.xm's recording).
        TickCase{"VibratoRowTickHoldsTheLastTicksPitch", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = 0x4, .parameter = 0x48},
                  {.effect = 0x4, .parameter = 0x48},
                  {.note = noteC4, .effect = 0x4, .parameter = 0x48}},
                 {4608, 4608, 4632, 4632, 4653, 4666, 4608, 4608, 4632}},
        // E5x sets the finetune (x - 8) * 16 for the row's note: E50 is -128, 64 units down.
        TickCase{"SetFinetune", tracker, 1,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x50}},
                 {4672}},
        // The finetune counts in sixteenths of a semitone, rounded down: 7 plays as 0 (4608),
        // -1 as -8 (4 units down, 4612); on the Amiga table 1712 and 1712 * 2^(8 / 1536).
        // The show keeps half the whole value: 7 is 3 units up, -1 none.
        TickCase{"FinetuneInSixteenths", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {4608, 4612}, withRelativeNote(0, 7), 1, withRelativeNote(0, -1)},
        TickCase{"FinetuneInSixteenthsOnTheAmigaTable", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {1712, 1718}, withRelativeNote(0, 7), amigaFlags, withRelativeNote(0, -1)},
        TickCase{"FinetuneWholeUnderTheShowProfile", show, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {4605, 4608}, withRelativeNote(0, 7), 1, withRelativeNote(0, -1)},
        // E5F's finetune (112, 56 units up) stays with the channel: tone portamento slides to
        // D-4 at it (4424), and only a new note takes the sample's (0) again.
        TickCase{"TonePortamentoKeepsTheChannelsFinetune", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x5F},
                  {.note = noteD4, .effect = 0x3, .parameter = 0xFF},
                  {.note = noteC4}},
                 {4552, 4552, 4552, 4424, 4608, 4608}},
        // Periods are 16-bit words. 2FF adds 1020 a tick; 32148 is clamped to 32000, but
        // 33020 reads as negative and passes, and so on up. 1FF then takes 1020 from 35060,
        // which reads as negative too, so it is clamped to 1.
        TickCase{"SlidesCheckTheirLimitOnTheSignedWord", tracker, 31,
                 {{.note = noteC4, .instrument = 1, .effect = 0x2, .parameter = 0xFF},
                  {.effect = 0x1, .parameter = 0xFF}},
                 {4608,  5628,  6648,  7668,  8688,  9708,  10728, 11748, 12768, 13788, 14808,
                  15828, 16848, 17868, 18888, 19908, 20928, 21948, 22968, 23988, 25008, 26028,
                  27048, 28068, 29088, 30108, 31128, 32000, 33020, 34040, 35060, 35060, 1}},
        // C-4 at 1712 under the Amiga table; slides move the period by 4 units a tick too.
        TickCase{"AmigaTable", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = 0x1, .parameter = 2}},
                 {1712, 1704, 1696, 1688}, loopingInstrument(), amigaFlags},
        // Real notes below -1 and above A#9 (118) are no note in the tracker: C-4 with the
        // second instrument's relative note of -50 (real note -2) or +71 (B-9) leaves C-4's
        // pitch; +70 plays A#9, 7680 - 64 * 118.
        TickCase{"RealNoteTwoBelowTheRangeIsNoNote", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {4608, 4608}, loopingInstrument(), 1, withRelativeNote(-50)},
        TickCase{"RealNoteAboveA9IsNoNote", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {4608, 4608}, loopingInstrument(), 1, withRelativeNote(71)},
        TickCase{"A9IsTheHighestNote", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {4608, 128}, loopingInstrument(), 1, withRelativeNote(70)},
        // The show's engine plays the nearest note: real note -12 is C-0.
        TickCase{"NegativeRealNoteIsTheLowestNoteForTheShow", show, 1,
                 {{.note = noteC4, .instrument = 1}}, {7680}, withRelativeNote(-60)},
        // Real note -1 (C-4 with a relative note of -49, the second instrument's) restarts the
        // sample at the channel's pitch; on a channel with none yet, at period 0.
        // The show's engine plays the lowest note, C-0, instead.
        TickCase{"NoteJustBelowTheRangeKeepsThePitch", tracker, 1,
                 {{.note = noteC4, .instrument = 2},
                  {.note = noteC4, .instrument = 1},
                  {.note = noteC4, .instrument = 2}},
                 {0, 4608, 4608}, loopingInstrument(), 1, withRelativeNote(-49)},
        TickCase{"NoteJustBelowTheRangeIsTheLowestForTheShow", show, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .instrument = 2}},
                 {4608, 7680}, loopingInstrument(), 1, withRelativeNote(-49)},
        // 48 + 80 = 128 is past B-9, the show's highest: 7680 - 64 * 119.
        TickCase{"RealNoteAboveTheRangeIsTheHighestNoteForTheShow", show, 1,
                 {{.note = noteC4, .instrument = 1}}, {64}, withRelativeNote(80)}),
    CaseName());

// The voice's step in 1/65536 frames of the sample a frame of the mix at 44100 Hz: the pitch
// that reaches the mixer.
int voiceStep(const ChannelState& channel, const Module&) {
    const Voice& voice = *channel.voice;
    return static_cast<int>((voice.stepWhole << 16) | (voice.stepFraction >> 16));
}

class VoicePitches : public TickTable {};

TEST_P(VoicePitches, GiveTheseSteps) {
    check(voiceStep);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, VoicePitches,
    testing::Values(
        // C-9 (period 768, 267616 Hz) under 0x35 plays C-8 (133808 Hz), an offset of -768
        // that brings the period's sum to 0.
        TickCase{"ArpeggioDownFromC9ReachesTheVoice", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = 0x0, .parameter = 0x35}},
                 {397698, 198849, 198849}, withRelativeNote(60)},
        // 2FF from C-4 at 1020 a tick. The pitch's octave and 768ths count down from 9216:
        // 8688 is 528 below it, 210.4 Hz (312). 9708 wraps to 65044, octave 84, and the shift
        // of 14 - 84 modulo 32 is 26: 8363 Hz times 2^((532 - 12 * 768 - 4608) / 768), 0.05 Hz
        // (0), so the voice stands still. At 14808 the distance is 59944, octave 78, shift 0:
        // the top, 8363 * 2^(8 + 40 / 768) Hz, 50.33 frames a frame (3298542).
        TickCase{"SlidePastTheLowestOctaveStandsStillThenComesBackAtTheTop", tracker, 11,
                 {{.note = noteC4, .instrument = 1, .effect = 0x2, .parameter = 0xFF}},
                 {12428, 4949, 1971, 785, 312, 0, 0, 0, 0, 0, 3298542}},
        // C-0 is 8363 / 16 = 522.6875 Hz: exact in the tracker, 522 Hz in the show's engine.
        TickCase{"LowNoteAtItsExactFrequency", tracker, 1,
                 {{.note = noteC4, .instrument = 1}}, {776}, withRelativeNote(-48)},
        TickCase{"LowNoteInWholeHertzForTheShow", show, 1,
                 {{.note = noteC4, .instrument = 1}}, {775}, withRelativeNote(-48)},
        // Real note -1 on a channel without a pitch starts the sample and holds its first
        // frame; the next note plays C-4 at 8363 Hz.
        TickCase{"NoteJustBelowTheRangeOnAFreshChannelHoldsItsFirstFrame", tracker, 1,
                 {{.note = noteC4, .instrument = 2}, {.note = noteC4, .instrument = 1}},
                 {0, 12428}, loopingInstrument(), 1, withRelativeNote(-49)}),
    CaseName());

// The volume heard, tremolo and tremor included.
int heardVolume(const ChannelState& channel, const Module&) {
    return channel.tremorSilenced ? 0 : std::clamp(channel.volume + channel.volumeOffset, 0, 64);
}

int globalVolume(const ChannelState&, const Module& module) {
    return module.globalVolume;
}

class VolumeSlides : public TickTable {};

TEST_P(VolumeSlides, LeaveTheseVolumes) {
    check(heardVolume);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, VolumeSlides,
    testing::Values(
        TickCase{"VolumeSlideDownAndItsMemory", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = 0xA, .parameter = 0x03},
                  {.effect = 0xA}},
                 {64, 61, 58, 55, 55, 52, 49, 46}},
        // C20 sets 32; with both nibbles set A slides up.
        TickCase{"SetVolumeThenSlideUp", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = 0xC, .parameter = 0x20},
                  {.effect = 0xA, .parameter = 0x21}},
                 {32, 32, 32, 32, 32, 34, 36, 38}},
        // The column's 0x30 is volume 32; EA4 adds 4, EA0 4 again from its memory, EB3 takes 3.
        TickCase{"FineVolumeSlides", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30, .effect = effectE,
                   .parameter = 0xA4},
                  {.effect = effectE, .parameter = 0xA0},
                  {.effect = effectE, .parameter = 0xB3}},
                 {36, 36, 40, 40, 37, 37}},
        // The column's 6x slides on the other ticks only; under the show's profile the row
        // tick too.
        TickCase{"VolumeColumnSlide", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30}, {.volume = 0x62}},
                 {32, 32, 32, 32, 32, 30, 28, 26}},
        TickCase{"VolumeColumnSlideForTheShow", show, 4,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30}, {.volume = 0x62}},
                 {32, 32, 32, 32, 30, 28, 26, 24}},
        TickCase{"VolumeColumnFineSlide", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30}, {.volume = 0x85}},
                 {32, 32, 27, 27}},
        // Sine of depth 8 at speed 4 around 32: 0, 97 and 180 of 255, times 8 / 64.
        TickCase{"Tremolo", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30, .effect = 0x7,
                   .parameter = 0x48}},
                 {32, 32, 44, 54}},
        // The row tick holds the volume of the last tick (position 4: +12), and the wave moves
        // on after it: positions 8 and 12 give 180 and 235 of 255, +22 and +29
        // (TremoloWaveforms.xm's recording).
        TickCase{"TremoloRowTickHoldsTheLastTicksVolume", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30, .effect = 0x7,
                   .parameter = 0x48},
                  {.effect = 0x7, .parameter = 0x48}},
                 {32, 32, 44, 44, 54, 61}},
        // E71's ramp rises 8 a position from 0 over each half of the wave, the second half
        // below 32: positions 0 to 24 give +0, +8, +16, +24 and 32 to 56 -0 to -24.
        TickCase{"TremoloRamp", tracker, 5,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30, .effect = effectE,
                   .parameter = 0x71},
                  {.effect = 0x7, .parameter = 0x88},
                  {.effect = 0x7, .parameter = 0x88}},
                 {32, 32, 32, 32, 32, 32, 32, 40, 48, 56, 56, 32, 24, 16, 8}},
        // While the vibrato stands in its second half (480 moves it to 32 at depth 0), the
        // tremolo's ramp is flipped, 255 less it: +31, +23, +15, +7, then -31 to -7
        // (TremoloVibrato.xm's recording).
        TickCase{"TremoloRampFlipsByTheVibratosPosition", tracker, 5,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30, .effect = 0x4,
                   .parameter = 0x80},
                  {.effect = effectE, .parameter = 0x71},
                  {.effect = 0x7, .parameter = 0x88},
                  {.effect = 0x7, .parameter = 0x88}},
                 {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 63, 55, 47, 39, 39, 1, 9, 17, 25}},
        // T11 counts the other ticks: on for 2, off for 2. The row tick keeps the silence, and
        // T00 goes on from the memory where the count stopped.
        TickCase{"Tremor", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectT, .parameter = 0x11},
                  {.effect = effectT}},
                 {64, 64, 64, 0, 0, 0, 64, 64}},
        // T00 with an empty memory: on for 1, off for 1. The silence outlasts the tremor's row
        // until C30 sets the volume.
        TickCase{"TremorSilenceLastsUntilTheVolumeIsSet", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectT},
                  {},
                  {.effect = 0xC, .parameter = 0x30}},
                 {64, 64, 0, 0, 0, 0, 48, 48, 48}},
        // A note with its instrument restarts the count: T20 is on for 3 ticks again.
        TickCase{"TremorRestartsWithTheInstrument", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectT, .parameter = 0x20},
                  {.note = noteC4, .instrument = 1, .effect = effectT}},
                 {64, 64, 64, 64, 64, 64}},
        // A key-off beside a number resets the volume, and the count runs on: T11's third
        // and fourth other ticks are off.
        TickCase{"TremorRunsOnThroughAKeyOffBesideANumber", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectT, .parameter = 0x11},
                  {.note = keyOff, .instrument = 1, .effect = effectT}},
                 {64, 64, 64, 64, 0, 0}},
        // K00 beside a number too; the volume column sets the volume after K00's silence.
        TickCase{"TremorRunsOnThroughK00BesideANumber", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectT, .parameter = 0x11},
                  {.instrument = 1, .volume = 0x50, .effect = effectK},
                  {.effect = effectT}},
                 {64, 64, 64, 64, 64, 64, 64, 0, 0}},
        // EDx without a note starts the count again on its tick: T11 is on for 2 ticks again.
        TickCase{"TremorRestartsWithADelayWithoutANote", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectT, .parameter = 0x11},
                  {.effect = effectE, .parameter = 0xD1},
                  {.effect = effectT},
                  {.effect = effectT}},
                 {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 0, 0}},
        TickCase{"NoteCutAtTick", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0xC1}},
                 {64, 0, 0, 0}},
        // R12 retriggers every 2 ticks, counting from the note's row tick, and takes 1 from
        // the volume each time; R02 takes 1 again from x's memory, and R82 leaves it.
        TickCase{"MultiRetriggerChangesTheVolume", tracker, 6,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x12},
                  {.effect = effectR, .parameter = 0x02},
                  {.effect = effectR, .parameter = 0x82}},
                 {64, 63, 63, 62, 62, 61, 61, 60, 60, 59, 59, 58, 58, 58, 58, 58, 58, 58}},
        // R0x with x's memory empty: the volume stays.
        TickCase{"MultiRetriggerWithoutVolumeChange", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x02}},
                 {64, 64, 64, 64}}),
    CaseName());

class GlobalVolumeSlides : public TickTable {};

TEST_P(GlobalVolumeSlides, LeaveTheseGlobalVolumes) {
    check(globalVolume);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, GlobalVolumeSlides,
    testing::Values(TickCase{"SetThenSlideDown", tracker, 4,
                             {{.effect = effectG, .parameter = 0x20},
                              {.effect = effectH, .parameter = 0x02}},
                             {32, 32, 32, 32, 32, 30, 28, 26}},
                    TickCase{"SetAboveTheTopIsTheTop", tracker, 1,
                             {{.effect = effectG, .parameter = 0x50}}, {64}}),
    CaseName());

// The voice's side volumes, 0..255 each, as left * 1000 + right.
int sideVolumes(const ChannelState& channel, const Module&) {
    return channel.voice->leftVolume * 1000 + channel.voice->rightVolume;
}

class PanLaws : public TickTable {};

TEST_P(PanLaws, GiveTheseSideVolumes) {
    check(sideVolumes);
}

// A note at full volume gives its voice 127. The tracker gives each side 127 times the square
// root of its share of 256 over 2, the share 256 - pan on the left and pan on the right,
// rounded to the nearest level; the show gives each side its share of the amplitude,
// 127 * (255 - pan) / 255 and 127 * pan / 255, truncated.
INSTANTIATE_TEST_SUITE_P(
    Panning, PanLaws,
    testing::Values(
        // 127 * sqrt(1/4) is 63.5 on both sides, rounded up; the show's 63.25 and 63.75.
        TickCase{"CentreForTheTracker", tracker, 1, {{.note = noteC4, .instrument = 1}},
                 {64064}, withSamplePanning(0x80)},
        TickCase{"CentreForTheShow", show, 1, {{.note = noteC4, .instrument = 1}}, {63063},
                 withSamplePanning(0x80)},
        // 127 * sqrt(1/2) is 89.80.
        TickCase{"LeftForTheTracker", tracker, 1, {{.note = noteC4, .instrument = 1}},
                 {90000}, withSamplePanning(0x00)},
        TickCase{"LeftForTheShow", show, 1, {{.note = noteC4, .instrument = 1}}, {127000},
                 withSamplePanning(0x00)},
        // 127 * sqrt(255/512) is 89.63, and 127 * sqrt(1/512) leaves 5.61 on the left.
        TickCase{"RightForTheTracker", tracker, 1, {{.note = noteC4, .instrument = 1}},
                 {6090}, withSamplePanning(0xFF)},
        // 127 * sqrt(3/8) is 77.77 and 127 * sqrt(1/8) 44.90; the show's shares 191 and 64
        // give 95.12 and 31.87.
        TickCase{"QuarterLeftForTheTracker", tracker, 1, {{.note = noteC4, .instrument = 1}},
                 {78045}, withSamplePanning(0x40)},
        TickCase{"QuarterLeftForTheShow", show, 1, {{.note = noteC4, .instrument = 1}},
                 {95031}, withSamplePanning(0x40)}),
    CaseName());

class PanningSlides : public TickTable {};

TEST_P(PanningSlides, LeaveThesePannings) {
    check(heardPanning);
}

constexpr uint8_t effectP = 0x19;

// Three ticks a row; the tracker's column slides act on the two after the row tick, the
// show's on all three. Cx sets the panning to x * 16.
INSTANTIATE_TEST_SUITE_P(
    VolumeColumn, PanningSlides,
    testing::Values(
        // The tracker's slide left by 0 borrows past 0 and goes all the way left.
        TickCase{"D0GoesFullLeft", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xC8}, {.volume = 0xD0}},
                 {128, 128, 128, 128, 0, 0}},
        TickCase{"D0StaysInTheShow", show, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xC8}, {.volume = 0xD0}},
                 {128, 128, 128, 128, 128, 128}},
        // The column comes before the effect on each tick: D0 to 0, then P10 one right.
        TickCase{"D0BeforeAPanningSlideRight", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xC8},
                  {.volume = 0xD0, .effect = effectP, .parameter = 0x10}},
                 {128, 128, 128, 128, 1, 1}},
        // 16 - 9 is 7, then 0 where 7 - 9 would be -2; back right from 0, not from -2.
        TickCase{"SlideLeftStopsAtTheLeftEnd", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xC1}, {.volume = 0xD9},
                  {.volume = 0xE9}},
                 {16, 16, 16, 16, 7, 0, 0, 9, 18}},
        // The show slides on from -2 and -11, which the voice plays as 0.
        TickCase{"SlideLeftGoesOnPastTheLeftEndInTheShow", show, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xC1}, {.volume = 0xD9},
                  {.volume = 0xE9}},
                 {16, 16, 16, 7, 0, 0, 0, 7, 16}},
        // 240 + 15 is 255, then 255 where 270 would be; back left from 255.
        TickCase{"SlideRightStopsAtTheRightEnd", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .volume = 0xCF}, {.volume = 0xEF},
                  {.volume = 0xD1}},
                 {240, 240, 240, 240, 255, 255, 255, 254, 253}}),
    CaseName());

int panningEnvelope(const ChannelState& channel, const Module&) {
    return channel.panningEnvelope.output;
}

int volumeEnvelope(const ChannelState& channel, const Module&) {
    return channel.volumeEnvelope.output;
}

class PanningEnvelopes : public TickTable {};

TEST_P(PanningEnvelopes, LeaveTheseValues) {
    check(panningEnvelope);
}

constexpr uint8_t envelopeOn = 1;
constexpr uint8_t envelopeSustain = 2;
constexpr uint8_t envelopeLoop = 4;

INSTANTIATE_TEST_SUITE_P(
    Envelopes, PanningEnvelopes,
    testing::Values(
        // From 0 to 64 in 4 ticks, then held at the last point.
        TickCase{"StepsToItsLastPoint", tracker, 8, {{.note = noteC4, .instrument = 1}},
                 {0, 16, 32, 48, 64, 64},
                 withPanningEnvelope({.points = {{0, 0}, {4, 64}}, .flags = envelopeOn})},
        TickCase{"HoldsAtItsSustainPoint", tracker, 8, {{.note = noteC4, .instrument = 1}},
                 {0, 16, 32, 32, 32, 32},
                 withPanningEnvelope({.points = {{0, 0}, {2, 32}, {4, 64}},
                                      .flags = envelopeOn | envelopeSustain,
                                      .sustain = 1})},
        // At the loop end (tick 4) it goes back to the loop start (tick 2).
        TickCase{"LoopsFromItsLoopEnd", tracker, 8, {{.note = noteC4, .instrument = 1}},
                 {0, 16, 32, 48, 32, 48, 32},
                 withPanningEnvelope({.points = {{0, 0}, {2, 32}, {4, 64}},
                                      .flags = envelopeOn | envelopeLoop,
                                      .loopStart = 1,
                                      .loopEnd = 2})},
        // A key-off on tick 2, as the envelope reaches its sustain point, releases it: it steps
        // on towards 64.
        TickCase{"AKeyOffAsItReachesItsSustainReleasesIt", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOffNote}},
                 {0, 16, 32, 48, 64},
                 withPanningEnvelope({.points = {{0, 0}, {2, 32}, {4, 64}},
                                      .flags = envelopeOn | envelopeSustain,
                                      .sustain = 1})},
        // A key-off on tick 4, after the envelope has waited at its sustain point, leaves it
        // there.
        TickCase{"AKeyOffAfterItWaitsAtItsSustainKeepsIt", tracker, 4,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOffNote}},
                 {0, 16, 32, 32, 32, 32, 32, 32},
                 withPanningEnvelope({.points = {{0, 0}, {2, 32}, {4, 64}},
                                      .flags = envelopeOn | envelopeSustain,
                                      .sustain = 1})},
        // The show's profile does not step panning envelopes.
        TickCase{"StaysAtTheCentreForTheShow", show, 8, {{.note = noteC4, .instrument = 1}},
                 {32, 32, 32},
                 withPanningEnvelope({.points = {{0, 0}, {4, 64}}, .flags = envelopeOn})}),
    CaseName());

class VolumeEnvelopes : public TickTable {};

TEST_P(VolumeEnvelopes, LeaveTheseValues) {
    check(volumeEnvelope);
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, VolumeEnvelopes,
    testing::Values(
        // A note without an instrument number lets the envelope go on in the tracker...
        TickCase{"ANoteWithoutInstrumentLetsItGoOn", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4}},
                 {64, 48, 32, 16},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn})},
        // ...and so do R01's restarts of the sample on every tick (RetrigFade.xm)...
        TickCase{"ARetriggerLetsItGoOn", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x01},
                  {.effect = effectR, .parameter = 0x01}},
                 {64, 48, 32, 16},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn})},
        // ...unless EDx delays it: on its tick it starts the envelope again...
        TickCase{"ADelayedNoteRestartsIt", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteC4, .effect = effectE, .parameter = 0xD1}},
                 {64, 48, 32, 64},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn})},
        // ...as EDx does on a row without a note.
        TickCase{"ADelayWithoutANoteRestartsIt", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.effect = effectE, .parameter = 0xD1}},
                 {64, 48, 32, 64},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn})},
        // ...and under the show's profile too.
        TickCase{"ANoteWithoutInstrumentLetsItGoOnForTheShow", show, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4}},
                 {64, 48, 32, 16},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn})},
        // An instrument number without a note restarts the envelope of the instrument that
        // plays in the tracker; the show's engine switches to the new instrument's envelope.
        TickCase{"AnInstrumentWithoutANoteRestartsThePlayingOne", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.instrument = 2}},
                 {64, 48, 64, 48},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn}),
                 1,
                 withVolumeEnvelope({.points = {{0, 32}, {4, 32}}, .flags = envelopeOn})},
        TickCase{"AnInstrumentWithoutANoteSwitchesForTheShow", show, 2,
                 {{.note = noteC4, .instrument = 1}, {.instrument = 2}},
                 {64, 48, 32, 32},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn}),
                 1,
                 withVolumeEnvelope({.points = {{0, 32}, {4, 32}}, .flags = envelopeOn})},
        // L02 moves it to tick 2 on the row tick, and it steps on from there.
        TickCase{"SetEnvelopePosition", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.effect = 0x15, .parameter = 2}},
                 {64, 48, 32, 16},
                 withVolumeEnvelope({.points = {{0, 64}, {4, 0}}, .flags = envelopeOn})},
        // An envelope that is off keeps the note at its full volume, L or not.
        TickCase{"SetPositionOfAnEnvelopeThatIsOff", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = 0x15, .parameter = 0x30}},
                 {64, 64}}),
    CaseName());

// The envelope's value between points, 16.16.
int volumeEnvelopeValue(const ChannelState& channel, const Module&) {
    return channel.volumeEnvelope.value;
}

xm::Instrument slowRise() {
    return withVolumeEnvelope({.points = {{0, 0}, {3, 1}}, .flags = envelopeOn});
}

class EnvelopeSlopes : public TickTable {};

TEST_P(EnvelopeSlopes, LeaveTheseValues) {
    check(volumeEnvelopeValue);
}

// A rise of 1 over 3 ticks: the tracker steps 256 / 3 = 85 256ths a tick, 21760 in 16.16; the
// show's engine 65536 / 3 = 21845.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, EnvelopeSlopes,
    testing::Values(TickCase{"InWhole256thsInTheTracker", tracker, 3,
                             {{.note = noteC4, .instrument = 1}},
                             {0, 21760, 43520},
                             slowRise()},
                    TickCase{"In65536thsInTheShow", show, 3,
                             {{.note = noteC4, .instrument = 1}},
                             {0, 21845, 43690},
                             slowRise()}),
    CaseName());

int autoVibratoOffset(const ChannelState& channel, const Module&) {
    return channel.periodOffset;
}

class AutoVibrato : public TickTable {};

TEST_P(AutoVibrato, RaisesThePitchBy) {
    check(autoVibratoOffset);
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, AutoVibrato,
    testing::Values(
        // Rate 64 walks a quarter of the sine a tick: 0, 255, 0, -255; the depth of 8 grows over
        // the 4 sweep ticks: 0, 1/4, 2/4, 3/4, then whole. At full depth 255 gives 8 units.
        TickCase{"DeepensOverItsSweep", tracker, 8, {{.note = noteC4, .instrument = 1}},
                 {0, 2, 0, -6, 0, 8},
                 withAutoVibrato({.type = 0, .sweep = 4, .depth = 8, .rate = 64})},
        // The key-off of tick 2 holds the depth at the 2/4 it has on that tick: -255 and 255
        // give -4 and 4 from then on.
        TickCase{"StopsDeepeningAtAKeyOff", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOffNote}},
                 {0, 2, 0, -4, 0, 4},
                 withAutoVibrato({.type = 0, .sweep = 4, .depth = 8, .rate = 64})},
        TickCase{"IsNotAppliedForTheShow", show, 8, {{.note = noteC4, .instrument = 1}},
                 {0, 0, 0, 0},
                 withAutoVibrato({.type = 0, .sweep = 4, .depth = 8, .rate = 64})}),
    CaseName());

// The voice the channel drives (0 or its alternate 32: a restart moves the channel) while it
// sounds, -1 while it is silent.
int soundingVoice(const ChannelState& channel, const Module&) {
    return channel.voice->sample ? channel.voice->index : -1;
}

int keyReleased(const ChannelState& channel, const Module&) {
    return channel.keyOff;
}

int samplePosition(const ChannelState& channel, const Module&) {
    return channel.voice->sample ? static_cast<int>(channel.voice->positionWhole) : -1;
}

class Retriggers : public TickTable {};

TEST_P(Retriggers, StartTheSampleOnTheseTicks) {
    check(soundingVoice);
}

INSTANTIATE_TEST_SUITE_P(
    Retriggers, Retriggers,
    testing::Values(
        TickCase{"E9xEveryTwoTicks", tracker, 6,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0x92}},
                 {0, 0, 32, 32, 0, 0}},
        // E90 without a note restarts the sample on its row tick.
        TickCase{"E90WithoutANote", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.effect = effectE, .parameter = 0x90}},
                 {0, 0, 32, 32}},
        TickCase{"NoteDelayedToTickTwo", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0xD2}},
                 {-1, -1, 0, 0}},
        // A delay past the row's last tick plays no note.
        TickCase{"NoteDelayedPastTheRow", tracker, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0xD3}},
                 {-1, -1}},
        TickCase{"NoteDelayIgnoredByTheShow", show, 2,
                 {{.note = noteC4, .instrument = 1, .effect = effectE, .parameter = 0xD2}},
                 {0, 0}},
        // R02's count runs over every tick, the row ticks included: a note counts 1 on its
        // row tick, so the sample restarts on ticks 1, 3, 5 and 7 across the rows.
        TickCase{"RxyCountsTheRowTicks", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x02},
                  {.effect = effectR, .parameter = 0x02}},
                 {0, 32, 32, 0, 0, 32, 32, 0}},
        // A volume column that sets a volume above 0 holds the count on its row tick: ticks 0
        // and 1 count 1, tick 2 restarts. Setting volume 0 (row 1) or sliding (row 2) does not:
        // ticks 4 and 8 restart.
        TickCase{"RxyRowTickHeldByASetVolume", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .volume = 0x30, .effect = effectR,
                   .parameter = 0x02},
                  {.volume = 0x10, .effect = effectR, .parameter = 0x02},
                  {.volume = 0x60, .effect = effectR, .parameter = 0x02}},
                 {0, 0, 32, 32, 0, 0, 32, 32, 0, 0, 32, 32}},
        // An instrument number starts the count again (row 1: 1 on tick 3, a restart on 4); a
        // note without one does not: row 2's note counts 2 and restarts once on tick 6.
        TickCase{"AnInstrumentNumberRestartsTheRxyCount", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x02},
                  {.instrument = 1, .effect = effectR, .parameter = 0x02},
                  {.note = noteC4, .effect = effectR, .parameter = 0x02}},
                 {0, 32, 32, 32, 0, 0, 32, 32, 0}},
        // Beside a key-off the number leaves the count: tick 3 counts 2 and restarts.
        TickCase{"AKeyOffBesideANumberKeepsTheRxyCount", tracker, 3,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x02},
                  {.note = keyOff, .instrument = 1, .effect = effectR, .parameter = 0x02}},
                 {0, 32, 32, 0, 0, 32}},
        // E92's restart on tick 6 sets R03's count to 0 without counting itself: row 2 counts
        // 1, 2, 3 and restarts on tick 10.
        TickCase{"E9xRestartsTheRxyCount", tracker, 4,
                 {{.note = noteC4, .instrument = 1, .effect = effectR, .parameter = 0x03},
                  {.effect = effectE, .parameter = 0x92},
                  {.effect = effectR, .parameter = 0x03}},
                 {0, 0, 32, 32, 32, 32, 0, 0, 0, 0, 32, 32}}),
    CaseName());

class KeyOffs : public TickTable {};

TEST_P(KeyOffs, ReleaseTheKeyOnTheseTicks) {
    check(keyReleased);
}

INSTANTIATE_TEST_SUITE_P(
    Retriggers, KeyOffs,
    testing::Values(TickCase{"KxxAtTickxx", tracker, 4,
                             {{.note = noteC4, .instrument = 1, .effect = effectK, .parameter = 2}},
                             {0, 0, 1, 1}},
                    TickCase{"K00OnTheRowTick", tracker, 2,
                             {{.note = noteC4, .instrument = 1, .effect = effectK}}, {1, 1}},
                    // R01 restarts the sample on every tick and the key stays released.
                    TickCase{"ARetriggerKeepsTheKeyReleased", tracker, 2,
                             {{.note = noteC4, .instrument = 1},
                              {.note = keyOff, .effect = effectR, .parameter = 0x01}},
                             {0, 0, 1, 1}},
                    TickCase{"KxxAtOnceForTheShow", show, 4,
                             {{.note = noteC4, .instrument = 1, .effect = effectK, .parameter = 2}},
                             {1, 1, 1, 1}}),
    CaseName());

class SampleOffsets : public TickTable {};

TEST_P(SampleOffsets, StartTheSampleAt) {
    check(samplePosition);
}

INSTANTIATE_TEST_SUITE_P(
    Retriggers, SampleOffsets,
    testing::Values(
        TickCase{"OffsetOf256Frames", tracker, 1,
                 {{.note = noteC4, .instrument = 1, .effect = 0x9, .parameter = 1}}, {256},
                 longInstrument()},
        // 900 uses the memory; an offset past the sample's end plays nothing.
        TickCase{"OffsetMemory", tracker, 1,
                 {{.note = noteC4, .instrument = 1, .effect = 0x9, .parameter = 1},
                  {.note = noteC4, .effect = 0x9}},
                 {256, 256}, longInstrument()},
        TickCase{"OffsetPastTheEnd", tracker, 1,
                 {{.note = noteC4, .instrument = 1, .effect = 0x9, .parameter = 2}}, {-1},
                 longInstrument()}),
    CaseName());

// Flow control: which rows play, in what order, and where one pass ends.
struct FlowCase {
    std::string name;
    int channels;
    std::vector<uint8_t> orders;
    std::vector<std::vector<Cell>> patterns;  // 4 rows each, channels cells a row
    std::vector<int> rows;                    // order * 100 + row, for every row played
    int speed = 1;
    int passTicks = 0;  // the pass's length in ticks, when not one a row
};

class FlowControl : public ReplayFixture, public testing::WithParamInterface<FlowCase> {};

TEST_P(FlowControl, PlaysTheseRowsInOnePass) {
    const FlowCase& test = GetParam();
    xm::XmBuilder builder;
    builder.channels(test.channels).orders(test.orders).speed(test.speed).bpm(125);
    for (const std::vector<Cell>& cells : test.patterns) {
        builder.pattern(4, cells);
    }
    start(builder);
    song().profile = tracker;
    std::vector<int> played;
    int64_t ticksPlayed = 0;
    while (ticksPlayed < 1000) {
        const bool rowTick = song().tick == 0;
        ticks(1);
        if (song().passEnded) {
            break;
        }
        ++ticksPlayed;
        if (rowTick && song().patternDelay == 0) {
            played.push_back(song().orderPosition * 100 + song().row);
        }
    }
    EXPECT_EQ(played, test.rows);
    const int64_t passTicks = test.passTicks ? test.passTicks : int64_t(test.rows.size());
    EXPECT_EQ(ticksPlayed, passTicks);
    // 882 frames a tick at 125 BPM.
    EXPECT_EQ(framesOfPasses(song(), 1, 1 << 30), passTicks * 882);
}

const Cell none{};

INSTANTIATE_TEST_SUITE_P(
    Commands, FlowControl,
    testing::Values(
        // D is two decimal digits: D03 on order 0's row 1 goes on at order 1's row 3.
        FlowCase{"PatternBreak", 1, {0, 1}, {{none, {.effect = 0xD, .parameter = 0x03}}, {}},
                 {0, 1, 103}},
        FlowCase{"PatternBreakPastTheRowsGoesToRowZero", 1, {0, 1},
                 {{none, {.effect = 0xD, .parameter = 0x09}}, {}}, {0, 1, 100, 101, 102, 103}},
        // B00 back to a played order ends the pass.
        FlowCase{"PositionJumpBack", 1, {0, 1}, {{}, {none, none, {.effect = 0xB}}},
                 {0, 1, 2, 3, 100, 101, 102}},
        // B then D on one row: the order of B, the row of D.
        FlowCase{"JumpThenBreak", 2, {0, 1, 2},
                 {{none, none, {.effect = 0xB, .parameter = 2}, {.effect = 0xD, .parameter = 3}},
                  {},
                  {}},
                 {0, 1, 203}},
        // D then B: the jump starts its pattern at row 0.
        FlowCase{"BreakThenJump", 2, {0, 1, 2},
                 {{none, none, {.effect = 0xD, .parameter = 3}, {.effect = 0xB, .parameter = 2}},
                  {},
                  {}},
                 {0, 1, 200, 201, 202, 203}},
        // E60 marks row 1, E61 on row 2 plays rows 1 and 2 once more.
        FlowCase{"PatternLoop", 1, {0},
                 {{none, {.effect = 0xE, .parameter = 0x60}, {.effect = 0xE, .parameter = 0x61}}},
                 {0, 1, 2, 1, 2, 3}},
        // The tracker starts the next pattern at the row its last loop went back to.
        FlowCase{"LoopStartCarriesIntoTheNextPattern", 1, {0, 1},
                 {{none, {.effect = 0xE, .parameter = 0x60}, {.effect = 0xE, .parameter = 0x61}},
                  {}},
                 {0, 1, 2, 1, 2, 3, 101, 102, 103}},
        // A break after the loop names its own row, and the pattern after it starts at 0.
        FlowCase{"BreakAfterALoop", 1, {0, 1, 2},
                 {{none, {.effect = 0xE, .parameter = 0x60}, {.effect = 0xE, .parameter = 0x61},
                   {.effect = 0xD, .parameter = 0x02}},
                  {},
                  {}},
                 {0, 1, 2, 1, 2, 3, 102, 103, 200, 201, 202, 203}},
        // Two loops sharing one channel's counter take turns for ever: row 3 jumps back after
        // every 1, 2, 3. Row 1 comes back from it with the count of 1 it had when row 2's jump
        // brought it back, a cycle, which ends the pass.
        FlowCase{"LoopThatNeverEnds", 1, {0},
                 {{none, {.effect = 0xE, .parameter = 0x60}, {.effect = 0xE, .parameter = 0x61},
                   {.effect = 0xE, .parameter = 0x61}}},
                 {0, 1, 2, 1, 2, 3}},
        // Loops of two channels from row 0, row 1's (channel 0) inside row 2's (channel 1):
        // every visit of a row comes in another state of the two counts, so all of it plays.
        FlowCase{"LoopInsideALoopOfAnotherChannel", 2, {0},
                 {{{.effect = 0xE, .parameter = 0x60}, {.effect = 0xE, .parameter = 0x60},
                   {.effect = 0xE, .parameter = 0x61}, none,
                   none, {.effect = 0xE, .parameter = 0x61}}},
                 {0, 1, 0, 1, 2, 0, 1, 0, 1, 2, 3}},
        // A jump or break beside a loop's jump leaves the pattern at once, to the row the later
        // of them in channel order names: the loop's start after a break, the break's row or
        // 0 after the loop.
        FlowCase{"BreakThenLoopJump", 2, {0, 1},
                 {{none, none, none, {.effect = 0xE, .parameter = 0x60},
                   {.effect = 0xD, .parameter = 0x00}, {.effect = 0xE, .parameter = 0x61}},
                  {}},
                 {0, 1, 2, 101, 102, 103}},
        FlowCase{"LoopJumpThenBreak", 2, {0, 1},
                 {{none, none, {.effect = 0xE, .parameter = 0x60}, none,
                   {.effect = 0xE, .parameter = 0x61}, {.effect = 0xD, .parameter = 0x03}},
                  {}},
                 {0, 1, 2, 103}},
        FlowCase{"LoopJumpThenPositionJump", 2, {0, 1},
                 {{none, none, {.effect = 0xE, .parameter = 0x60}, none,
                   {.effect = 0xE, .parameter = 0x61}, {.effect = 0xB, .parameter = 0x01}},
                  {}},
                 {0, 1, 2, 100, 101, 102, 103}},
        // The loop that was left keeps its count: on the pattern's second visit E61 ends it,
        // so the break goes to row 0 instead of the loop's start.
        FlowCase{"LeftLoopKeepsItsCount", 2, {0, 0, 1},
                 {{none, none, none, {.effect = 0xE, .parameter = 0x60},
                   {.effect = 0xD, .parameter = 0x00}, {.effect = 0xE, .parameter = 0x61}},
                  {}},
                 {0, 1, 2, 101, 102, 200, 201, 202, 203}},
        // A loop start left by an earlier pattern below the loop's row makes the jump go
        // forward; the pattern after it starts at row 0.
        FlowCase{"ForwardLoopJumpLeavesTheNextPatternAtRowZero", 1, {0, 1, 2},
                 {{none, none, none, {.effect = 0xE, .parameter = 0x60}},
                  {none, {.effect = 0xE, .parameter = 0x61}},
                  {}},
                 {0, 1, 2, 3, 100, 101, 103, 200, 201, 202, 203}},
        // A loop start alone does not.
        FlowCase{"LoopStartWithoutLoop", 1, {0, 1},
                 {{none, none, {.effect = 0xE, .parameter = 0x60}}, {}},
                 {0, 1, 2, 3, 100, 101, 102, 103}},
        // EE2 plays its row three times, its ticks counted, its row once in the list.
        // Two ticks a row, three times for row 0: 6 + 3 * 2 ticks.
        FlowCase{"PatternDelay", 1, {0}, {{{.effect = 0xE, .parameter = 0xE2}}}, {0, 1, 2, 3},
                 2, 12},
        // Of two delays on one row the last counts: EE1 plays the row twice.
        FlowCase{"LastPatternDelayOfARowCounts", 2, {0},
                 {{{.effect = 0xE, .parameter = 0xE3}, {.effect = 0xE, .parameter = 0xE1}}},
                 {0, 1, 2, 3}, 2, 10}),
    CaseName());

}  // namespace
