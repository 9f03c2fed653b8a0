/*
 * Writes accompaniment over a range of rows by looking up chords in the harmony and passing notes
 * or patterns to the arranger. Pads go chord by chord, arpeggios hit by hit, and bass and drum
 * figures repeat until endRow, which cuts the last repeat short. The harmony must already be laid
 * over the rows that arpeggioChords() and bassFigure() play, since at() throws on a gap.
 */
#include "parts.h"

#include <stdexcept>
#include <string>

#include "instrument_bank.h"
#include "pitch.h"
#include "song_form.h"

namespace composer::parts {
namespace {

constexpr int crashNote = 42;  // F-3: the hat seven semitones down rings longer and darker

int chordTone(const Chord& chord, std::string_view token, int lowest) {
    const int root = lowest == 0 ? chord.bass() : pitch::inRange(chord.rootClass, lowest);
    // Third and fifth are taken from the root upwards, so the root stays the lowest: F in the bass
    // register gives F-2, A-2 and C-3.
    const auto above = [root](int pitchClass) { return pitch::inRange(pitchClass, root); };
    if (token == "R") {
        return root;
    }
    if (token == "3") {
        return above(chord.thirdClass());
    }
    if (token == "5") {
        return above(chord.fifthClass());
    }
    if (token == "O") {
        return root + 12;
    }
    throw std::invalid_argument("bad chord tone: " + std::string(token));
}

}  // namespace

void pads(Arranger& arranger, const Harmony& harmony, int firstRow, int endRow, int volume,
          int swellRows, int transpose) {
    int step = 0;
    int slideRows = 0;
    if (swellRows > 0) {
        // The volume per row divided by two, because a slide acts twice a row, and rounded to
        // nearest. It must fit the command's four bits, hence 1..15.
        step = (volume + swellRows) / (2 * swellRows);
        step = step < 1 ? 1 : (step > 15 ? 15 : step);
        slideRows = volume / (2 * step);
    }
    // Takes up what the whole steps miss, so that the swell ends exactly on `volume`: 45 over 8
    // rows gives step 3, 7 rows and a start of 3, and 3 + 7 * 6 = 45.
    const int start = volume - 2 * step * slideRows;
    for (const Harmony::Span& span : harmony.spans(firstRow, endRow)) {
        const int notes[2] = {span.chord.padLow(), span.chord.padHigh()};
        const int channels[2] = {padLowChannel, padHighChannel};
        for (int i = 0; i < 2; ++i) {
            arranger.note(span.firstRow, channels[i], leadInstrument, notes[i] + transpose, start);
            if (slideRows > 0) {
                arranger.slide(span.firstRow, channels[i], slideRows, step << 4);
            }
        }
    }
}

void arpeggioChords(Arranger& arranger, const Harmony& harmony, int channel, int firstRow,
                    int endRow, int lowest, int volume, int rowsPerHit, int fade) {
    for (int row = firstRow; row < endRow; row += rowsPerHit) {
        const Chord& chord = harmony.at(row);
        arranger.note(row, channel, leadInstrument, chord.arpeggioRoot(lowest), volume);
        const int hitEnd = row + rowsPerHit < endRow ? row + rowsPerHit : endRow;
        arranger.arpeggio(row, channel, hitEnd - row, chord.arpeggioParameter());
        // Starts one row after the hit, whose own volume column already holds the hit's volume.
        for (int r = row + 1; r < hitEnd && fade > 0; ++r) {
            arranger.fade(r, channel, fade);
        }
    }
}

void bassFigure(Arranger& arranger, const Harmony& harmony, int channel, int firstRow, int endRow,
                std::string_view bar, int volume, int lowest) {
    // The chord is looked up at each token's own row, so a change in mid-bar moves the rest of the
    // figure.
    const auto resolve = [&harmony, lowest](std::string_view token, int row) {
        return chordTone(harmony.at(row), token, lowest);
    };
    for (int row = firstRow; row < endRow; row += form::rowsPerBar) {
        arranger.line(row, channel, bassInstrument, 2, bar, volume, resolve, endRow);
    }
}

void drumBars(Arranger& arranger, int channel, int instrument, int firstRow, int endRow,
              std::string_view bar) {
    int rows = 0;
    for (char c : bar) {
        // Counts time as hits() does: two rows per character, none for a space. The sum is the
        // loop's stride, so `bar` needs at least one character other than a space.
        rows += c == ' ' ? 0 : 2;
    }
    for (int row = firstRow; row < endRow; row += rows) {
        arranger.hits(row, channel, instrument, pitch::c4, bar, endRow);
    }
}

void echoes(Arranger& arranger, const std::vector<LineEvent>& line, int endRow, int secondChannel) {
    constexpr int secondEchoFade = 2;
    arranger.echo(line, echoChannel, 6, echoLeft, endRow);
    if (secondChannel != noSecondEcho) {
        arranger.echo(line, secondChannel, 12, echoRight, endRow, secondEchoFade);
    }
}

// Goes through note() and not hits(), so the volume is not scaled down to the hat's limit of 40.
void crash(Arranger& arranger, int row, int volume) {
    arranger.note(row, hatChannel, hatInstrument, crashNote, volume);
}

}  // namespace composer::parts
