#pragma once

#include <vector>

// Octaves of gradient noise that repeat with periodX across a grid's width and periodY across
// its height. Octave w (1, 2, 4, ... up to maxOctave) has w times the frequency and 1/w of the
// amplitude; each is the bilinear blend of the noise and its copies shifted by one period.
struct TileableNoise {
    double periodX = 1;
    double periodY = 1;
    double z = 0;
    double offsetX = 0;
    double offsetY = 0;
    unsigned maxOctave = 8;
};

// One value per texel of a width x height grid, row 0 first. Column i samples at offsetX plus i
// steps of periodX / width, added one at a time in double precision (rows likewise), so the
// values are those of a single sweep whatever `threads` is; 0 means one per processor.
std::vector<float> tileableNoise(int width, int height, const TileableNoise& noise, bool absolute,
                                 unsigned threads = 0);
