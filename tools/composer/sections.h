#pragma once

#include "arranger.h"
#include "harmony.h"

// The song's sections in the order they play, each writing its own rows and laying its own
// harmony. Their boundaries follow the show's script: each change of scene starts a section.
namespace composer::sections {

// Orders 0-3: pads swelling out of silence; the first title (order 0 row 48) gets a deep hit,
// then a quiet echoing line, hats and the bass come in.
void intro(Arranger& arranger, Harmony& harmony);
// Orders 4-7: four stabs on the white flashes of orders 4, 5 and 6 (rows 0, 4, 8, 12), room for
// the titles after them, and a roll that builds to the title in order 8.
void flashes(Arranger& arranger, Harmony& harmony);
// Orders 8-11: the show's title, the full theme over the two-step beat.
void title(Arranger& arranger, Harmony& harmony);
// Orders 12-15: the fog world, half-time and darker: chip arpeggios, a pluck line, long calls.
void fog(Arranger& arranger, Harmony& harmony);
// Orders 16-19: the rising vapour: no beat at first, plucks and a slow line, the beat returns.
void vapour(Arranger& arranger, Harmony& harmony);
// Orders 20-23: the vapour cube, the busiest beat and the second theme with two echoes.
void cube(Arranger& arranger, Harmony& harmony);
// Order 24 to order 28 row 35: thinned out, lifting when the glow comes in (order 24 row 56),
// then the theme an octave up, and a break.
void glow(Arranger& arranger, Harmony& harmony);
// Order 28 row 36 (the warp plane's return) to the end: the theme over a pulse every 16 rows,
// which lands on every change of the greetings, then the cadence and a last chord that fades
// before the show ends.
void finale(Arranger& arranger, Harmony& harmony);

}  // namespace composer::sections
