#pragma once

#include <cstdint>

#include "music/sample.h"

// One playing sample: what the replay engine asks for and the mixer's own state.
struct Voice {
    enum Direction : int { forward = 1, backward = 2 };

    int index;
    int volume;       // 0..255
    int panning;      // 0..255
    Sample* sample;   // null while idle
    int leftVolume;   // target 0..255 of the left output
    int rightVolume;  // target 0..255 of the right output
    uint32_t positionWhole;
    uint32_t positionFraction;  // units of 2^-32
    uint32_t stepFraction;
    uint32_t stepWhole;
    int direction;
    int lastLeftVolume;  // targets the running ramp was set up for
    int lastRightVolume;
    int currentLeftVolume;  // volume applied, 8.8 fixed point
    int currentRightVolume;
    float leftRampStep;  // per frame, as fractions of full scale
    float rightRampStep;
    int rampFramesLeft;
};
