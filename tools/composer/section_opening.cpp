/*
 * Writes orders 0 to 7, from the first pads to the roll that leads into the title. The intro
 * brings the parts in one after another, while flashes alternates bars of full-band stabs with
 * bars of groove and then spends one order building up. Chords are laid at the top of each
 * section, and stabs reads them back with h.at, so it must run after the lay. Lead notes are kept
 * as events because the echoes are made from that list.
 */
#include "instrument_bank.h"
#include "parts.h"
#include "pitch.h"
#include "sections.h"
#include "song_form.h"

namespace composer::sections {
namespace {

// Four eighth-note stabs of the whole band on the chord at `bar`, then its ring dying away.
void stabs(Arranger& a, const Harmony& h, int bar) {
    const Chord& chord = h.at(bar);
    const int root = chord.arpeggioRoot(pitch::parse("A4"));
    std::vector<LineEvent> leadStabs;
    for (int hit = 0; hit < 4; ++hit) {
        const int row = bar + 4 * hit;
        a.note(row, kickChannel, kickInstrument, pitch::c4, 64);
        a.note(row, clapChannel, clapInstrument, pitch::c4, hit == 0 ? 64 : 48);
        a.note(row, bassChannel, bassInstrument, chord.bass(), 56);
        a.note(row, padLowChannel, leadInstrument, chord.padLow(), 44);
        a.note(row, padHighChannel, leadInstrument, chord.padHigh(), 44);
        a.note(row, leadChannel, leadInstrument, root, 40);
        // The stabs are written with single notes rather than a melody, so their events are
        // collected by hand; the key-off added below gives the echoes a release to copy as well.
        leadStabs.push_back({row, root});
        parts::crash(a, row, hit == 0 ? 56 : 40);
    }
    a.keyOff(bar + 16, leadChannel);
    leadStabs.push_back({bar + 16, pitch::keyOff});
    parts::echoes(a, leadStabs, bar + form::rowsPerBar);
    a.keyOff(bar + 16, bassChannel);
    // Starts right after the last stab at offset 12 and covers 19 rows, up to offset 31, so the
    // slide is over when the next bar's pads take these channels.
    a.slide(bar + 13, padLowChannel, 19, 0x01);
    a.slide(bar + 13, padHighChannel, 19, 0x01);
}

}  // namespace

void intro(Arranger& a, Harmony& h) {
    const int start = form::at(0, 0);
    const int end = form::at(4, 0);
    // Two chords of a full pattern each cover orders 0 and 1; from order 2 the harmony moves twice
    // as fast, one chord to a bar.
    h.lay(start, form::rowsPerPattern, "Am F");
    h.lay(form::at(2, 0), form::rowsPerBar, "C G Dm E");
    // The pads are split after the first row so that the opening can have 32 as its last setting,
    // against 8 for the rest.
    parts::pads(a, h, start, start + 1, 32, 32);
    parts::pads(a, h, start + 1, end, 32, 8);

    const int firstTitle = form::at(0, 48);
    a.note(firstTitle, kickChannel, kickInstrument, pitch::c4, 56);
    parts::crash(a, firstTitle, 40);
    a.note(firstTitle, bassChannel, bassInstrument, h.at(firstTitle).bass(), 44);
    parts::bassFigure(a, h, bassChannel, form::at(1, 0), form::at(3, 0),
                      "R . . . . . . . . . . . . . . .", 44);
    parts::bassFigure(a, h, bassChannel, form::at(3, 0), end, "R . . . . . . . R . . . O . R .",
                      46);
    // Starting at row 48, the first four tokens fill the 16 rows left in order 0. The three groups
    // of 16 tokens then take one order each, so the line ends at order 4.
    const auto line =
        a.melody(firstTitle, leadChannel, 4,
                 "E5 . . - | A4 . . C5 . . E5 . . . . . D5 . - . | "
                 "G4 . . C5 . . E5 . D5 . . . B4 . - . | A4 . . D5 . . F5 . E5 . . . G#4 . B4 .",
                 36);
    parts::echoes(a, line, end);

    parts::drumBars(a, hatChannel, hatInstrument, form::at(2, 0), form::at(3, 0),
                    "o.g.o.g.o.g.o.g.");
    parts::drumBars(a, hatChannel, hatInstrument, form::at(3, 0), end, "ogogogogogogogog");
    a.hits(form::at(3, 0), kickChannel, kickInstrument, pitch::c4,
           "X.......X....... X.......X...X.X.");
    a.hits(form::at(3, 32), clapChannel, clapInstrument, pitch::c4, "........o...o.xX");
}

void flashes(Arranger& a, Harmony& h) {
    const int start = form::at(4, 0);
    h.lay(start, form::rowsPerBar, "Am F C G Dm E F E");
    // The first chord of each order is struck by the stabs and the second carries the groove.
    // Order 7 is left out of the loop, since its F and E belong to the roll.
    for (int order = 4; order <= 6; ++order) {
        const int bar = form::at(order, 0);
        const int second = bar + form::rowsPerBar;
        stabs(a, h, bar);
        a.hits(bar + 16, hatChannel, hatInstrument, pitch::c4, "x.o.x.o.");
        parts::drumBars(a, hatChannel, hatInstrument, second, second + form::rowsPerBar,
                        order == 4 ? "x.o.x.o.x.o.x.o." : "xoxoxoxoxoxoxoxo");
        a.hits(second, kickChannel, kickInstrument, pitch::c4, "X.........x.....");
        a.hits(second, clapChannel, clapInstrument, pitch::c4,
               order == 6 ? "........X.....oX" : "........X.......");
        parts::bassFigure(a, h, bassChannel, second, second + form::rowsPerBar,
                          "R . . . . . - R . . R . . - O .", 48);
        parts::pads(a, h, second, second + form::rowsPerBar, 28, 8);
    }

    const int build = form::at(7, 0);
    const int breath = form::at(7, 60);
    // The claps get denser in three stages: every four rows from row 0, every two from row 32 and
    // every row from 48 to 59. Volume keeps climbing across the joins, 20 to 34, 36 to 50 and 52
    // to 63, so changing one stage means adjusting its neighbours.
    for (int i = 0; i < 8; ++i) {
        a.note(build + 4 * i, clapChannel, clapInstrument, pitch::c4, 20 + 2 * i);
        a.note(build + 32 + 2 * i, clapChannel, clapInstrument, pitch::c4, 36 + 2 * i);
    }
    for (int i = 0; i < 12; ++i) {
        a.note(build + 48 + i, clapChannel, clapInstrument, pitch::c4, 52 + i);
    }
    a.hits(build, kickChannel, kickInstrument, pitch::c4, "X...X...X...X... X...X...X.X.X...");
    a.hits(build, hatChannel, hatInstrument, pitch::c4, "o.o.o.o.o.o.o.o. xoxoxoxoxoxoxo-.");
    parts::bassFigure(a, h, bassChannel, build, build + form::rowsPerBar,
                      "R . R . R . R . R . R . R . R .", 48);
    parts::bassFigure(a, h, bassChannel, build + form::rowsPerBar, breath,
                      "R R R R R R R R R R R R R R R R", 52);
    // Bass and pads are released together at row 60, one row after the last clap, which leaves
    // four rows of breath before the title.
    a.keyOff(breath, bassChannel);
    parts::pads(a, h, build, build + 1, 36, 16);
    parts::pads(a, h, build + 1, breath, 44, 16);
    a.keyOff(breath, padLowChannel);
    a.keyOff(breath, padHighChannel);
    const auto rise =
        a.melody(build, leadChannel, 4, "A4 . C5 . F5 . A5 . | G#5 . B5 . E6 . . -", 44);
    parts::echoes(a, rise, form::at(8, 0), parts::noSecondEcho);
}

}  // namespace composer::sections
