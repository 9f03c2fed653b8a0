#pragma once

#include <cstdint>

// The deliberate differences between the show's engine and the tracker's: each is a named
// behaviour that the one replay engine reads, never a second engine.
struct PlaybackProfile {
    const char* name;
    // Arpeggio phase by tick mod 3 (x on tick 1, y on tick 2), instead of the tracker's
    // count-down timer, which plays y before x and depends on the speed.
    bool arpeggioByTickModThree;
    // Arpeggio notes go no higher than real note 96 (C-8), where the tracker's note table
    // ends; the show's engine has no such limit.
    bool arpeggioStopsAtTableEnd;
    // K acts on its row tick whatever its parameter, instead of at tick xx.
    bool keyOffCommandAtOnce;
    // A key-off silences an instrument without volume envelope by setting the channel's volume
    // to 0, so that a volume command after it is heard, instead of by the envelope's output.
    bool keyOffZeroesVolume;
    // A note under tone portamento restarts the sample at the unchanged period, instead of
    // becoming the target of the slide.
    bool portamentoNoteRestarts;
    // The volume column's 6x, 7x, Dx and Ex slides act on the row tick too.
    bool volumeColumnSlidesOnRowTick;
    // The volume column's panning slides keep the panning within 0..255 and D0 sets it full
    // left, as the tracker's 8-bit sums do, instead of leaving it to the voice to clamp.
    bool volumeColumnPanningSlidesInBytes;
    // Panning splits a voice's power between the sides, each side's gain the square root of
    // its share of 256, over sqrt(2), rounded to the nearest level, instead of its amplitude,
    // truncated. Full left is reached and full right is not: pan 255 leaves 1/16 on the left.
    bool squareRootPanning;
    // A note starts from silence and ramps in, instead of at its full volume.
    bool noteRampsIn;
    // The frames at 44100 Hz over which a voice's volume moves to a new value.
    int rampFramesAt44100;
    // A note without an instrument number that EDx delays, a key-off one or none too,
    // restarts envelopes, fadeout and key-off state; on its row tick such a note keeps them
    // until an instrument number comes.
    bool delayedNoteRestartsEnvelopes;
    // An instrument number without a note makes the channel's instrument that one at once,
    // instead of resetting the instrument that plays and leaving the number to the next note.
    bool instrumentWithoutNoteSwitches;
    // A channel plays no instrument until a number names one, instead of the first; its notes
    // until then are silent.
    bool channelsStartWithoutInstrument;
    // Panning envelopes and instrument auto-vibrato are applied.
    bool instrumentModulation;
    // F00 sets the speed to 0, making every tick a row tick; the tracker ignores it.
    bool zeroSpeedPlays;
    // A key-off beside an instrument number on its row tick, by note or K00, resets only the
    // volume and panning: envelopes, fadeout and tremor go on, instead of starting again.
    bool keyOffBesideNumberKeepsEnvelopes;
    // A note one below the lowest (real note -1, B-(-1)) restarts the sample at the pitch
    // the channel had, instead of playing the lowest note.
    bool noteBelowTheRangeKeepsPitch;
    // A new note whose real note is below -1 or above 118 (A#9) is taken as none, and an
    // instrument number beside it as one without a note, instead of playing the nearest note.
    bool notesOutsideTheRangeAreNone;
    // An envelope's slope between two points is cut to whole 1/256ths of a unit a tick,
    // instead of 1/65536ths: a rise of 3 over 168 ticks reaches 1 after 64 ticks, not 56.
    bool envelopeSlopesIn256ths;
    // A jump or break on a row where a pattern loop jumps back leaves the pattern all the
    // same, to the row the later of them in channel order names (a loop its start), instead of
    // being overruled by the loop.
    bool breakBesideLoopLeavesPattern;
    // A voice's frequency is cut to whole hertz before its step is worked out, instead of
    // kept exact; low notes then play up to a few cents flat.
    bool wholeHertzFrequencies;
    // Periods are 16-bit words: a slide wraps past 65535 and stops only at the limit it heads
    // for (1 up, 32000 down), read as signed. The linear table splits a period's distance
    // below 9216 into octaves and 768ths, and shifts the top octave's frequency right by 14
    // less the octave, modulo 32: past the lowest octave the pitch falls 32 octaves, to a
    // standstill, and comes back from the top. Instead, periods are clamped to 1..32000 and
    // no voice plays below 100 Hz.
    bool periodsInSixteenBits;
    // A note's finetune counts in sixteenths of a semitone, its lowest 3 bits dropped (rounding
    // down), as the tracker's note tables step; the show keeps it whole.
    bool finetuneInSixteenths;
    // Every tick hands every channel's volume, panning and pitch to its voice, so that global
    // volume and modulations reach them; the show updates only what its commands changed.
    bool refreshesVoicesEveryTick;
    // 4xy takes its speed and depth on the other ticks, each before its vibrato runs, instead
    // of on its row tick: a volume-column vibrato, which runs first, moves the wave at the
    // speed from before on the row's first other tick.
    bool vibratoTakesParametersOnOtherTicks;
    // The pitch the vibrato left stays through the ticks that run none, until a note comes or
    // a row without 4xy or 6xy follows one with them, instead of only through the next row
    // tick of 4xy or 6xy.
    bool vibratoPitchOutlastsItsRow;
    // Effect commands 0..35 (0-9, A-Z) that are ignored, one bit each.
    uint64_t ignoredCommands;
    // E commands E0..EF that are ignored, one bit each; only read when E is not ignored.
    uint16_t ignoredExtendedCommands;
    // Volume-column bytes 0xA0..0xBF (vibrato) and 0xF0..0xFF (tone portamento) are ignored,
    // and Fx drops the row's sample restart instead.
    bool volumeColumnShowSubset;
    // A ping-pong loop plays its first and last frames twice, as the tracker does, instead of
    // reflecting the position exactly at the loop's ends.
    bool pingPongRepeatsEndFrames;
};

// The engine as the show's music was made with: a small command set and its own quirks.
const PlaybackProfile& showProfile();
// The tracker's behaviour as the published format documents describe it.
const PlaybackProfile& trackerProfile();
// The profile named "show" or "tracker"; null for any other name.
const PlaybackProfile* profileNamed(const char* name);
// Whether profile ignores effect command (0..35), and with E its parameter's high nibble.
bool profileIgnores(const PlaybackProfile& profile, int command, int parameter);
// Whether profile ignores the volume-column byte value.
bool profileIgnoresVolumeCommand(const PlaybackProfile& profile, uint8_t value);
