/*
 * Writes the three sections of orders 8 to 19, each eight bars long with one chord to a bar. A
 * section lays its harmony, then layers drums, bass, chords and a lead line over the same row
 * range, and finally passes the lead's events on for echoes. Loops often stop a bar early so that
 * a different last bar can lead into the next section.
 */
#include "instrument_bank.h"
#include "parts.h"
#include "pitch.h"
#include "sections.h"
#include "song_form.h"
#include "themes.h"

namespace composer::sections {

void title(Arranger& a, Harmony& h) {
    const int start = form::at(8, 0);
    const int end = form::at(12, 0);
    const int lastBar = end - form::rowsPerBar;
    h.lay(start, form::rowsPerBar, "Am F C G Am F Dm E");
    parts::crash(a, start);
    parts::drumBars(a, kickChannel, kickInstrument, start, lastBar,
                    "X.........X.....X.........X...x.");
    a.hits(lastBar, kickChannel, kickInstrument, pitch::c4, "X.........X.....");
    parts::drumBars(a, clapChannel, clapInstrument, start, lastBar, "....X.......X...");
    a.hits(lastBar, clapChannel, clapInstrument, pitch::c4, "....X...X.x.XoxX");
    // The first bar has its own hat pattern, opening with rests under the crash; the repeating one
    // starts a bar later.
    a.hits(start, hatChannel, hatInstrument, pitch::c4, "..ox.ox.x.ox.oxo");
    parts::drumBars(a, hatChannel, hatInstrument, start + form::rowsPerBar, end,
                    "x.ox.ox.x.ox.oxo");
    parts::bassFigure(a, h, bassChannel, start, end, "R . . . . . - R . . R . . - O .", 52);
    parts::pads(a, h, start, end, 28, 4);
    const auto theme = a.melody(start, leadChannel, 4, themes::main, 50);
    // Both pad channels are taken by the chords here, so the theme goes without a second echo.
    parts::echoes(a, theme, end, parts::noSecondEcho);
}

void fog(Arranger& a, Harmony& h) {
    const int start = form::at(12, 0);
    const int end = form::at(16, 0);
    h.lay(start, form::rowsPerBar, "Dm Am F E Dm Am F E");
    parts::crash(a, start);
    parts::drumBars(a, kickChannel, kickInstrument, start, end, "X..........x....");
    parts::drumBars(a, clapChannel, clapInstrument, start, end - form::rowsPerBar,
                    "........X.......");
    a.hits(end - form::rowsPerBar, clapChannel, clapInstrument, pitch::c4, "........X.....oo");
    a.hits(start, hatChannel, hatInstrument, pitch::c4, "....g.o.g.o.goo.");
    parts::drumBars(a, hatChannel, hatInstrument, start + form::rowsPerBar, end,
                    "g.o.g.o.g.o.goo.");
    parts::bassFigure(a, h, bassChannel, start, end, "R . . . . . . . . . . R . . O .", 50);
    parts::arpeggioChords(a, h, padLowChannel, start, end, pitch::parse("A3"), 34,
                          form::rowsPerBeat, 2);
    // The bass helper doubles as a pluck line: it is given a pad channel and A4 as an extra pitch,
    // while the chords are left to the arpeggio on padLowChannel.
    parts::bassFigure(a, h, padHighChannel, start, end, "R 5 O 5 3 5 O 5 R 5 O 5 3 5 O 3", 22,
                      pitch::parse("A4"));
    const auto calls = a.melody(start, leadChannel, 4, themes::calls, 40);
    parts::echoes(a, calls, end);
}

void vapour(Arranger& a, Harmony& h) {
    const int start = form::at(16, 0);
    // Divides the section into two halves of four bars. Drums, bass and plucks change here, while
    // the swelling chords and the slow melody run across the join.
    const int beat = form::at(18, 0);
    const int end = form::at(20, 0);
    const int lastBar = end - form::rowsPerBar;
    h.lay(start, form::rowsPerBar, "F G Em Am F G Dm E");
    parts::crash(a, start);
    a.note(start, kickChannel, kickInstrument, pitch::c4, 64);
    a.note(start, clapChannel, clapInstrument, pitch::c4, 40);

    a.hits(start, hatChannel, hatInstrument, pitch::c4, "........g.g.o.g.");
    parts::drumBars(a, hatChannel, hatInstrument, start + form::rowsPerBar, beat,
                    "g.g.o.g.g.g.o.g.");
    parts::bassFigure(a, h, bassChannel, start, beat, "R . . . . . . . 5 . . . . . . .", 44);
    // Each chord enters quietly at volume 16 and slides over its first eight rows with 0x10, the
    // opposite direction to the 0x01 that lets stabs die away. Note and slide share the first row,
    // which works because the score merges different fields of a cell.
    for (const Harmony::Span& span : h.spans(start, end)) {
        a.note(span.firstRow, padLowChannel, leadInstrument, span.chord.padLow(), 16);
        a.slide(span.firstRow, padLowChannel, 8, 0x10);
    }
    parts::bassFigure(a, h, padHighChannel, start, beat, "R 3 5 O R 3 5 O R 3 5 O 5 3 R 5", 22,
                      pitch::parse("C5"));

    parts::drumBars(a, kickChannel, kickInstrument, beat, lastBar, "x.........x.....");
    a.hits(lastBar, kickChannel, kickInstrument, pitch::c4, "x.........x...X.");
    parts::drumBars(a, clapChannel, clapInstrument, beat, lastBar, "....x.......x...");
    // Shorter than the looped pattern, as the tuned fill below takes over the clap channel for the
    // end of the bar.
    a.hits(lastBar, clapChannel, clapInstrument, pitch::c4, "....x.......");
    // A fill of the clap tuned down step by step, stopping a row short of the next section.
    for (int i = 0; i < 7; ++i) {
        // Seven hits fall from note 49 to 37, one octave, while the volume climbs from 30 to 48.
        // They take rows 24 to 30 of the bar, so row 31 stays empty.
        const int tomNote = pitch::parse("C4") - 2 * i;
        a.note(lastBar + 24 + i, clapChannel, clapInstrument, tomNote, 30 + 3 * i);
    }
    parts::drumBars(a, hatChannel, hatInstrument, beat, end, "xoxoxoxoxoxoxoxo");
    parts::bassFigure(a, h, bassChannel, beat, end, "R . . . . . - R . . R . . . 5 .", 48);
    parts::bassFigure(a, h, padHighChannel, beat, end, "R 3 5 O R 3 5 O R 3 5 O 5 3 R 5", 26,
                      pitch::parse("C5"));

    // Tokens here last eight rows instead of four, so four of them fill a bar and 32 fill the
    // section.
    const auto drift = a.melody(start, leadChannel, 8, themes::drift, 42);
    parts::echoes(a, drift, end);
}

}  // namespace composer::sections
