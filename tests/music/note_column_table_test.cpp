// The note column tick by tick: key-off, by note and by K00, and what the volume and the sample
// do after it; instrument numbers without a note. The heard volume is the voice's, 0..255: a
// note at volume 64 with its envelope, fadeout and the global volume full gives 127.
#include <gtest/gtest.h>

#include "music/named_case.h"

#include "music/tick_table.h"
#include "support/case_name.h"

namespace {

using xm::Cell;

constexpr uint8_t noteB7 = 96;
constexpr uint8_t effectE = 0xE;
constexpr uint8_t effectK = 0x14;
constexpr uint8_t setVolume0 = 0x10;
constexpr uint8_t setVolume64 = 0x50;
constexpr uint8_t slideToNote = 0xF1;

int heardVolume(const ChannelState& channel, const Module&) {
    return channel.voice->volume;
}

// The voice the channel drives: a restart moves it from voice 0 to its alternate, 32.
int drivenVoice(const ChannelState& channel, const Module&) {
    return channel.voice->index;
}

// No volume envelope; the file's fadeout 4096 takes 8192 of 65536 a tick after key-off.
xm::Instrument fadingInstrument() {
    xm::Instrument instrument = loopingInstrument();
    instrument.fadeout = 4096;
    return instrument;
}

// A volume envelope held at 64 on its sustain point, and the same fadeout.
xm::Instrument sustainedInstrument() {
    xm::Instrument instrument = fadingInstrument();
    instrument.volume = {.points = {{0, 64}, {4, 64}}, .flags = 1 | 2, .sustain = 0};
    return instrument;
}

class KeyOffVolumes : public TickTable {};

TEST_P(KeyOffVolumes, LeaveTheseVolumes) {
    check(heardVolume);
}

// The heard volume is 64 * envelope 64 * fade * global 64 * 255 / 2^35 = fade * 255 / 2^17,
// truncated: 127 at the full fade 65536, 111 at 57344, 95 at 49152.
INSTANTIATE_TEST_SUITE_P(
    KeyOff, KeyOffVolumes,
    testing::Values(
        // Without a volume envelope the key-off sets the volume to 0; a volume set after it is
        // heard again.
        TickCase{"VolumeAfterAKeyOffIsHeard", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOff}, {.volume = setVolume64}},
                 {127, 127, 0, 0, 127, 127}},
        // The show silences the envelope's output, which no volume command restores.
        TickCase{"VolumeAfterAKeyOffIsNotHeardInTheShow", show, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOff}, {.volume = setVolume64}},
                 {127, 127, 0, 0, 0, 0}},
        // The file's fadeout 32768, beyond the tracker's own 0xFFF, takes the whole 65536 in
        // the key-off's tick.
        TickCase{"AFadeoutOfHalfTheRangeSilencesInOneTick", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOff}},
                 {127, 127, 0, 0},
                 [] {
                     xm::Instrument instrument = sustainedInstrument();
                     instrument.fadeout = 32768;
                     return instrument;
                 }()},
        // The key-off comes before its own cell's volume column.
        TickCase{"VolumeBesideAKeyOffIsHeard", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOff, .volume = setVolume64}},
                 {127, 127, 127, 127}},
        // K00 beside a volume-column slide to the note releases the key, so the fade runs
        // from the row tick, but leaves the volume.
        TickCase{"K00BesideASlideToTheNoteOnlyReleasesTheKey", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.volume = slideToNote, .effect = effectK}},
                 {127, 127, 111, 95},
                 fadingInstrument()},
        // A key-off that EDx delays starts the fade again before it releases the key: 111 on its
        // tick, where the fade begun by K01 would have left 40960 of 65536 (79).
        TickCase{"DelayedKeyOffStartsTheFadeAgain", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.effect = effectK, .parameter = 1},
                  {.note = keyOff, .volume = setVolume64, .effect = effectE, .parameter = 0xD1}},
                 {127, 127, 127, 0, 0, 111},
                 fadingInstrument()},
        // A key-off beside an instrument number comes first: the volume the number resets
        // stands and the fade runs from the row tick.
        TickCase{"KeyOffBesideANumberOnlyReleasesTheKey", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOff, .instrument = 1}},
                 {127, 127, 111, 95},
                 fadingInstrument()},
        // After a release, a key-off beside a number keeps the fade where it was: 40960 and
        // 32768 of 65536 on the third row, where a fade begun again would give 111 and 95.
        TickCase{"KeyOffBesideANumberAfterAReleaseKeepsTheFade", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = keyOff},
                  {.note = keyOff, .instrument = 1}},
                 {127, 127, 0, 0, 79, 63},
                 fadingInstrument()},
        // Delayed by EDx, the number's restart of the envelopes and fade undoes it.
        TickCase{"DelayedKeyOffBesideANumberIsUndone", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = keyOff, .instrument = 1, .effect = effectE, .parameter = 0xD1}},
                 {127, 127, 127, 127},
                 fadingInstrument()},
        // Delayed by EDx, a key-off on an instrument with a volume envelope resets it as an
        // instrument number does: the volume 0 that the row before set goes back to 64, and
        // the envelope holds at its sustain.
        TickCase{"DelayedKeyOffWithAnEnvelopeResetsTheInstrument", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.volume = setVolume0},
                  {.note = keyOff, .effect = effectE, .parameter = 0xD1}},
                 {127, 127, 0, 0, 0, 127},
                 sustainedInstrument()},
        // The fadeout rate is the one the last restart took: after a key-off beside the
        // second instrument's number, C-4 without a number plays that instrument, and the fade
        // runs on at the first one's 8192 a tick, not at the second's 0.
        TickCase{"TheFadeoutRateStaysWithTheChannelOverASampleChange", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = keyOff, .instrument = 2},
                  {.note = noteC4}},
                 {127, 127, 111, 95, 79, 63},
                 sustainedInstrument(),
                 1,
                 [] {
                     xm::Instrument instrument = sustainedInstrument();
                     instrument.fadeout = 0;
                     return instrument;
                 }()},
        // B-7 on the second instrument, relative note +24, is past A#9 and no note: its number
        // resets the playing sample's volume, 64, not its own sample's 32, and gives only its
        // fadeout rate, 8192 a tick after the key-off, where the first instrument's is 0.
        TickCase{"ANumberBesideANoteOutsideTheRangeGivesOnlyItsFadeoutRate", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteB7, .instrument = 2},
                  {.note = keyOff}},
                 {127, 127, 127, 127, 111, 95},
                 [] {
                     xm::Instrument instrument = sustainedInstrument();
                     instrument.fadeout = 0;
                     return instrument;
                 }(),
                 1,
                 [] {
                     xm::Instrument instrument = sustainedInstrument();
                     instrument.samples[0].relativeNote = 24;
                     instrument.samples[0].volume = 32;
                     return instrument;
                 }()},
        // Anywhere else K00 is a key-off: without an envelope, silence at once.
        TickCase{"K00WithoutASlideSilences", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.effect = effectK}},
                 {127, 127, 0, 0},
                 fadingInstrument()}),
    CaseName());

class KeyOffRestarts : public TickTable {};

TEST_P(KeyOffRestarts, DriveTheseVoices) {
    check(drivenVoice);
}

INSTANTIATE_TEST_SUITE_P(
    KeyOff, KeyOffRestarts,
    testing::Values(
        // K00 takes the note's place: the sample is not restarted.
        TickCase{"K00WithANotePlaysNoNote", tracker, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .effect = effectK}},
                 {0, 0, 0, 0}},
        // Beside a slide to the note, the note is the slide's target and restarts nothing.
        TickCase{"K00BesideASlideToTheNotePlaysNoNote", tracker, 2,
                 {{.note = noteC4, .instrument = 1},
                  {.note = noteC4, .volume = slideToNote, .effect = effectK}},
                 {0, 0, 0, 0}},
        // The show's K only releases the key; its note plays.
        TickCase{"KWithANotePlaysItInTheShow", show, 2,
                 {{.note = noteC4, .instrument = 1}, {.note = noteC4, .effect = effectK}},
                 {0, 0, 32, 32}}),
    CaseName());

// The channel's instrument, 0-based.
int playedInstrument(const ChannelState& channel, const Module&) {
    return channel.instrument;
}

class InstrumentNumbers : public TickTable {};

TEST_P(InstrumentNumbers, LeaveTheseInstruments) {
    check(playedInstrument);
}

// Two instruments; number 3 names none.
INSTANTIATE_TEST_SUITE_P(
    InstrumentNumbers, InstrumentNumbers,
    testing::Values(
        // The number resets the instrument that plays; the next note plays the named one.
        TickCase{"ANumberWithoutANoteIsTakenByTheNextNote", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.instrument = 2}, {}, {.note = noteC4}},
                 {0, 0, 0, 1},
                 loopingInstrument(),
                 1,
                 loopingInstrument()},
        // So does a number beside a key-off, or beside a note outside the range (B-7 with a
        // relative note of +24).
        TickCase{"ANumberBesideAKeyOffIsTakenByTheNextNote", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = keyOff, .instrument = 2},
                  {.note = noteC4}},
                 {0, 0, 1},
                 loopingInstrument(),
                 1,
                 loopingInstrument()},
        TickCase{"ANumberBesideANoteOutsideTheRangeIsTakenByTheNextNote", tracker, 1,
                 {{.note = noteC4, .instrument = 1}, {.note = noteB7, .instrument = 2},
                  {.note = noteC4}},
                 {0, 0, 1},
                 loopingInstrument(),
                 1,
                 [] {
                     xm::Instrument instrument = loopingInstrument();
                     instrument.samples[0].relativeNote = 24;
                     return instrument;
                 }()},
        // A channel whose number names no instrument has none to reset: the number takes over.
        TickCase{"ANumberWithoutANoteTakesOverFromNone", tracker, 1,
                 {{.note = noteC4, .instrument = 3}, {.instrument = 1}},
                 {2, 0},
                 loopingInstrument(),
                 1,
                 loopingInstrument()},
        TickCase{"ANumberWithoutANoteSwitchesAtOnceInTheShow", show, 1,
                 {{.note = noteC4, .instrument = 1}, {.instrument = 2}},
                 {0, 1},
                 loopingInstrument(),
                 1,
                 loopingInstrument()}),
    CaseName());

// The frames of the sample the voice plays: 0 for the empty one.
int playedSampleLength(const ChannelState& channel, const Module&) {
    return channel.voice->sample ? static_cast<int>(channel.voice->sample->length) : 0;
}

class NumbersBeforeANote : public TickTable {};

TEST_P(NumbersBeforeANote, LeaveThesePannings) {
    check(heardPanning);
}

constexpr uint8_t setPanning240 = 0xCF;

// One tick a row. Instrument 1's sample pans to 64, instrument 2's to 200; number 3 names none.
INSTANTIATE_TEST_SUITE_P(
    InstrumentNumbers, NumbersBeforeANote,
    testing::Values(
        // Nothing of an instrument plays yet: the note takes the number's reset, and the 240
        // set beside the number is lost.
        TickCase{"ANumberAloneOnAFreshChannelResetsAgainAtTheNote", tracker, 1,
                 {{.instrument = 1, .volume = setPanning240}, {.note = noteC4}},
                 {240, 64},
                 withSamplePanning(64),
                 1,
                 withSamplePanning(200)},
        TickCase{"ANumberAloneAfterANumberNamingNoneResetsAgainAtTheNote", tracker, 1,
                 {{.note = noteC4, .instrument = 3, .volume = 0xC8},
                  {.instrument = 1, .volume = setPanning240},
                  {.note = noteC4}},
                 {128, 240, 64},
                 withSamplePanning(64),
                 1,
                 withSamplePanning(200)},
        // Where an instrument plays, the number resets it and the next note switches to the
        // named one without a reset: 240 stays.
        TickCase{"ANumberAloneBesideAPlayingInstrumentKeepsItsPanning", tracker, 1,
                 {{.note = noteC4, .instrument = 1},
                  {.instrument = 2, .volume = setPanning240},
                  {.note = noteC4}},
                 {64, 240, 240},
                 withSamplePanning(64),
                 1,
                 withSamplePanning(200)},
        TickCase{"ANumberAloneOnAFreshChannelSwitchesAtOnceInTheShow", show, 1,
                 {{.instrument = 1, .volume = setPanning240}, {.note = noteC4}},
                 {240, 240},
                 withSamplePanning(64),
                 1,
                 withSamplePanning(200)}),
    CaseName());

class NotesBeforeANumber : public TickTable {};

TEST_P(NotesBeforeANumber, PlaySamplesOfTheseLengths) {
    check(playedSampleLength);
}

// The instrument's sample is 8 frames long.
INSTANTIATE_TEST_SUITE_P(
    InstrumentNumbers, NotesBeforeANumber,
    testing::Values(
        // Until a number comes the channel has no instrument: its note plays the empty sample,
        // and so does the number alone; the next note plays the named instrument.
        TickCase{"ANoteBeforeAnyNumberPlaysNothing", tracker, 1,
                 {{.note = noteC4}, {.instrument = 1}, {.note = noteC4}},
                 {0, 0, 8}},
        // The show's channels start on the first instrument.
        TickCase{"ANoteBeforeAnyNumberPlaysTheFirstInstrumentInTheShow", show, 1,
                 {{.note = noteC4}, {.instrument = 1}, {.note = noteC4}},
                 {8, 8, 8}}),
    CaseName());

}  // namespace
