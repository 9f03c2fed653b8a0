/*
 * Writes the song from order 20 to its end: eight regular bars, a glow that runs 36 rows into
 * order 28, and a finale whose bars are counted from that odd row. Each section lays its chords
 * first, because the bass, pads, arpeggios and stabs look them up in the harmony. Melodies come
 * back as event lists, which are then handed on to be echoed. Moving finaleStart shifts the
 * finale's bars, but greetingsEnd is a fixed position and has to be kept in step.
 */
#include <string>

#include "instrument_bank.h"
#include "parts.h"
#include "pitch.h"
#include "sections.h"
#include "song_form.h"
#include "themes.h"

namespace composer::sections {
namespace {

// The warp plane returns at 77000 ms, which the player reaches just after order 28 row 36; the
// finale's bars start there, so its pulse every 16 rows falls on each change of the greetings
// (79022 ms and every 674 ms after it).
constexpr int finaleStart = form::at(28, 36);
constexpr int pulseRows = 16;
// Lies 272 rows after finaleStart, exactly 17 pulses, so the inclusive loop in finale plays 18
// stabs and the last one ends where the cadence begins.
constexpr int greetingsEnd = form::at(32, 52);
// Row 2180 of 2240: nine bars of theme and two of cadence come before it, and 60 rows are left for
// the fade.
constexpr int lastChord = finaleStart + 11 * form::rowsPerBar;

void stab(Arranger& a, const Chord& chord, int row, int volume) {
    a.note(row, padLowChannel, leadInstrument, chord.padLow(), volume);
    a.note(row, padHighChannel, leadInstrument, chord.padHigh(), volume);
}

}  // namespace

// Kick and clap loops stop at lastBar so that a busier variant can take the eighth bar;
// overlapping them could put two different values in one cell, which the score rejects.
void cube(Arranger& a, Harmony& h) {
    const int start = form::at(20, 0);
    const int end = form::at(24, 0);
    const int lastBar = end - form::rowsPerBar;
    h.lay(start, form::rowsPerBar, "Am G F E Am G F E");
    parts::crash(a, start);
    a.note(start, clapChannel, clapInstrument, pitch::c4, 64);
    parts::drumBars(a, kickChannel, kickInstrument, start, lastBar, "X.....x...X.....");
    a.hits(lastBar, kickChannel, kickInstrument, pitch::c4, "X.....x...X...X.");
    parts::drumBars(a, clapChannel, clapInstrument, start, lastBar, "....X..g.g..X..g");
    a.hits(lastBar, clapChannel, clapInstrument, pitch::c4, "....X..g.g..XoXX");
    a.hits(start, hatChannel, hatInstrument, pitch::c4, "..oxoxoxoxoxoxox");
    parts::drumBars(a, hatChannel, hatInstrument, start + form::rowsPerBar, end,
                    "xoxoxoxoxoxoxoxo");
    parts::bassFigure(a, h, bassChannel, start, end, "R . . O R . . O R . . O R . O .", 50);
    parts::arpeggioChords(a, h, padLowChannel, start, end, pitch::parse("A3"), 30, 4, 2);
    const auto drive = a.melody(start, leadChannel, 4, themes::drive, 48);
    parts::echoes(a, drive, end, padHighChannel);
}

// Four stretches: 56 thin rows, an 8-row lift, six bars of theme and a 36-row pause. The chords
// fill the same lengths, ending with four extra rows of E that reach finaleStart.
void glow(Arranger& a, Harmony& h) {
    const int start = form::at(24, 0);
    const int lift = form::at(24, 56);
    const int reprise = form::at(25, 0);
    const int pause = form::at(28, 0);
    const int pickup = form::at(28, 32);  // the extra half beat that moves the bars to row 36
    h.lay(start, form::rowsPerBar, "Am E");
    h.lay(reprise, form::rowsPerBar, "Am F C G Am F");
    h.lay(pause, 16, "Dm E");
    h.lay(pickup, finaleStart - pickup, "E");

    parts::crash(a, start);
    a.note(start, kickChannel, kickInstrument, pitch::c4, 64);
    a.hits(start, hatChannel, hatInstrument, pitch::c4, "..o.g.o.g.o.g.o.");
    parts::drumBars(a, hatChannel, hatInstrument, start + form::rowsPerBar, lift,
                    "gogogogogogogogo");
    parts::bassFigure(a, h, bassChannel, start, lift, "R . . . . . - R . . R . . - O .", 46);
    parts::pads(a, h, start, lift, 24, 8);
    for (int i = 0; i < 8; ++i) {
        a.note(lift - 16 + 2 * i, clapChannel, clapInstrument, pitch::c4, 16 + 4 * i);
    }

    parts::crash(a, lift);
    a.hits(lift, kickChannel, kickInstrument, pitch::c4, "X.x.");
    a.hits(lift, clapChannel, clapInstrument, pitch::c4, "X.xX");
    parts::bassFigure(a, h, bassChannel, lift, reprise, "R . O .", 52);
    stab(a, h.at(lift), lift, 40);
    const auto leadIn = a.melody(lift, leadChannel, 4, "C5 D5", 46, 12);
    parts::echoes(a, leadIn, reprise, parts::noSecondEcho);

    parts::crash(a, reprise);
    parts::drumBars(a, kickChannel, kickInstrument, reprise, pause,
                    "X.........X.....X.........X...x.");
    parts::drumBars(a, clapChannel, clapInstrument, reprise, pause - form::rowsPerBar,
                    "....X.......X...");
    a.hits(pause - form::rowsPerBar, clapChannel, clapInstrument, pitch::c4, "....X.......X.XX");
    a.hits(reprise, hatChannel, hatInstrument, pitch::c4, "..xox.xox.xox.xo");
    parts::drumBars(a, hatChannel, hatInstrument, reprise + form::rowsPerBar, pause,
                    "x.xox.xox.xox.xo");
    parts::bassFigure(a, h, bassChannel, reprise, pause, "R . . . . . - R . . R . . - O .", 52);
    parts::arpeggioChords(a, h, padLowChannel, reprise, pause, pitch::parse("A3"), 28,
                          form::rowsPerBeat, 1);
    // The theme has eight bars but only six, 192 rows, fit before the pause, so pause is passed as
    // the limit. From that row leadChannel belongs to the turn below.
    const auto theme = a.melody(reprise, leadChannel, 4, themes::main, 46, 12, pause);
    parts::echoes(a, theme, pause, padHighChannel);

    // A roll, then the drums fall silent for a beat so that the warp plane's return hits hard.
    a.note(pause, kickChannel, kickInstrument, pitch::c4, 56);
    parts::drumBars(a, hatChannel, hatInstrument, pause, pickup - 4, "g.g.g.g.g.g.g.g.");
    // Ten claps on rows 8 to 26 of order 28 grow from volume 24 to 60. The hats' range ends at row
    // 28 and the next drums enter at row 36, which leaves the eight silent rows.
    for (int i = 0; i < 10; ++i) {
        a.note(pause + 8 + 2 * i, clapChannel, clapInstrument, pitch::c4, 24 + 4 * i);
    }
    parts::bassFigure(a, h, bassChannel, pause, pickup, "R . . . . . . . R . . . . . . .", 50);
    parts::pads(a, h, pause, pickup, 36, 8);
    // Nine tokens of four rows make 36, so G#5 falls on the pickup and the line ends exactly at
    // finaleStart.
    const auto turn = a.melody(pause, leadChannel, 4, "F5 . . E5 D5 . . . | G#5", 44);
    parts::echoes(a, turn, finaleStart);
}

void finale(Arranger& a, Harmony& h) {
    const int resolve = lastChord - form::rowsPerBar;
    const int cadence = resolve - form::rowsPerBar;
    // Ten one-bar chords reach resolve, so the last F already lies under the cadence's first bar;
    // Dm and E then share its second.
    h.lay(finaleStart, form::rowsPerBar, "Am F C G Am F Dm E Am F");
    h.lay(resolve, 16, "Dm E");
    h.lay(lastChord, form::rowCount - lastChord, "Am");

    for (int bar = finaleStart; bar < cadence; bar += form::rowsPerBar) {
        // Counted from finaleStart, as these bars do not begin on pattern starts: crashes fall on
        // the first, fifth and ninth bar.
        const bool crashBar = (bar - finaleStart) % (4 * form::rowsPerBar) == 0;
        if (crashBar) {
            parts::crash(a, bar);
        }
        a.hits(bar, hatChannel, hatInstrument, pitch::c4,
               crashBar ? "..xoxoxoX.xoxoxo" : "X.xoxoxoX.xoxoxo");
    }
    // The slide starts one row after its stab and stops before the next: the stab at row 1828 is
    // followed by slides on 1829 to 1843, then 1844 strikes again. Each one-bar chord is struck
    // twice.
    for (int row = finaleStart; row <= greetingsEnd; row += pulseRows) {
        stab(a, h.at(row), row, 40);
        a.slide(row + 1, padLowChannel, pulseRows - 1, 0x01);
        a.slide(row + 1, padHighChannel, pulseRows - 1, 0x01);
    }
    parts::drumBars(a, kickChannel, kickInstrument, finaleStart, cadence, "X.......X.....x.");
    a.note(finaleStart, clapChannel, clapInstrument, pitch::c4, 64);
    parts::drumBars(a, clapChannel, clapInstrument, finaleStart, cadence, "....X.......X...");
    parts::bassFigure(a, h, bassChannel, finaleStart, cadence, "R . . . . . O . R . . . . . O .",
                      52);
    // The added ninth bar stretches the eight-bar theme to the 288 rows before the cadence.
    const auto theme = a.melody(finaleStart, leadChannel, 4,
                                std::string(themes::main) + " | A5 . . . C6 . B5 .", 50);
    parts::echoes(a, theme, cadence);

    parts::crash(a, cadence, 48);
    a.note(cadence, kickChannel, kickInstrument, pitch::c4, 56);
    a.hits(cadence, hatChannel, hatInstrument, pitch::c4, "..o.g.o.g.o.g.o. g.g.g.g.g.g.");
    a.hits(lastChord - 8, clapChannel, clapInstrument, pitch::c4, "oxxX");
    parts::bassFigure(a, h, bassChannel, cadence, lastChord, "R . . . . . . . R . . . . . . .", 48);
    parts::pads(a, h, cadence, lastChord, 36, 4);
    const auto close =
        a.melody(cadence, leadChannel, 4, "A5 . . G5 F5 . E5 . | F5 . D5 . E5 . G#5 B5", 46);
    parts::echoes(a, close, lastChord);

    const Chord& tonic = h.at(lastChord);
    parts::crash(a, lastChord);
    a.note(lastChord, kickChannel, kickInstrument, pitch::c4, 64);
    a.note(lastChord, bassChannel, bassInstrument, tonic.bass(), 56);
    a.keyOff(lastChord + 36, bassChannel);
    stab(a, tonic, lastChord, 44);
    const int tonicNote = pitch::parse("A5");
    a.note(lastChord, leadChannel, leadInstrument, tonicNote, 48);
    // A fade goes on every second row, at offsets 2 to 50 for the pads and 2 to 42 for the lead,
    // so each channel's fades end two rows before its key-off.
    for (int row = lastChord + 2; row < lastChord + 52; row += 2) {
        a.fade(row, padLowChannel, 1);
        a.fade(row, padHighChannel, 1);
        if (row < lastChord + 44) {
            a.fade(row, leadChannel, 1);
        }
    }
    a.keyOff(lastChord + 44, leadChannel);
    a.keyOff(lastChord + 52, padLowChannel);
    a.keyOff(lastChord + 52, padHighChannel);
    // The last note and its release, echoed four times on one channel at 6, 12, 18 and 24 rows.
    // The third release would land at 44 + 18 = 62, beyond the 60 rows left, hence form::rowCount
    // as the limit; the score throws on rows past its end.
    const std::vector<LineEvent> ring = {{lastChord, tonicNote}, {lastChord + 44, pitch::keyOff}};
    for (int echo = 1; echo <= 4; ++echo) {
        a.echo(ring, echoChannel, 6 * echo, echo % 2 == 1 ? parts::echoLeft : parts::echoRight,
               form::rowCount, 2 * (echo - 1));
    }
}

}  // namespace composer::sections
