#pragma once

#include <string_view>
#include <vector>

#include "arranger.h"
#include "harmony.h"

// Accompaniment figures that follow the harmony, shared by the sections.
namespace composer::parts {

// Third and fifth of each chord that begins in [firstRow, endRow) on the two pad channels,
// `transpose` semitones from the pad register, each swelling from silence to `volume` over
// about `swellRows` rows (0: at once).
void pads(Arranger& arranger, const Harmony& harmony, int firstRow, int endRow, int volume,
          int swellRows, int transpose = 0);

// The chord root from note `lowest` on, played as a triad by the arpeggio command every
// `rowsPerHit` rows, each hit fading by `fade` per row through the volume column.
void arpeggioChords(Arranger& arranger, const Harmony& harmony, int channel, int firstRow,
                    int endRow, int lowest, int volume, int rowsPerHit, int fade);

// A figure of the bass instrument repeated bar by bar over [firstRow, endRow): sixteen tokens
// per bar, R the root, 3 the third, 5 the fifth, O the root an octave up, '.' hold, '-' off.
// The chord tones lie from note `lowest` on; 0 takes the bass register.
void bassFigure(Arranger& arranger, const Harmony& harmony, int channel, int firstRow, int endRow,
                std::string_view bar, int volume, int lowest = 0);

// A drum figure of hit characters (see Arranger::hits), repeated over [firstRow, endRow).
void drumBars(Arranger& arranger, int channel, int instrument, int firstRow, int endRow,
              std::string_view bar);

// Echoes of a lead line at the sample's echo level: the first a dotted eighth later on the
// left, the second (unless secondChannel is noSecondEcho) a quarter later on the right, fading.
// Nothing is written from endRow on.
constexpr int echoLeft = 64;
constexpr int echoRight = 192;
constexpr int noSecondEcho = -1;
void echoes(Arranger& arranger, const std::vector<LineEvent>& line, int endRow,
            int secondChannel = echoChannel);

// The hat played low and left to ring.
void crash(Arranger& arranger, int row, int volume = 64);

}  // namespace composer::parts
