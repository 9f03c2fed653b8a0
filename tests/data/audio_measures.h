#pragma once

#include <cstdint>
#include <vector>

// Measures a listener cares about, over interleaved 16-bit stereo at 44100 Hz. Levels are in dB
// relative to full scale (a square wave at full scale is 0 dBFS).
namespace measures {

// The share of sample values that sit at -32768 or 32767.
double clippedFraction(const std::vector<int16_t>& samples);

// The RMS level of all samples.
double rmsDbfs(const std::vector<int16_t>& samples);

// The longest run, in seconds, of consecutive 50 ms windows from firstFrame on whose RMS level
// is below thresholdDbfs.
double longestQuietStretch(const std::vector<int16_t>& samples, int64_t firstFrame,
                           double thresholdDbfs);

struct Onset {
    int64_t frame;    // the centre of the analysis window where the spectrum grows most
    double strength;  // that growth against the median growth within half a second around it
};

// The strongest onset within searchFrames of aroundFrame, by spectral flux: the summed increase
// of log magnitude over the bins below 11 kHz from one 1024-frame Hann window of the mid signal
// to the next, 128 frames later.
Onset strongestOnset(const std::vector<int16_t>& samples, int64_t aroundFrame,
                     int64_t searchFrames);

}  // namespace measures
