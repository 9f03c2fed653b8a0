#pragma once

#include <cstdint>

// The mixer's frame loops for one piece of one voice: frames stereo frames added to out, the
// play position (32.32 fixed point) moving by delta per frame. Each frame interpolates
// s = d[p] + t * (d[p + 1] - d[p]) in double precision, with t from the fraction's top 31
// bits, and adds s * gain to each side's float.

// Constant gains.
void mixConstant(float* out, int frames, const int16_t* data, int64_t& position, int64_t delta,
                 double left, double right);
// Gains that grow by their steps after every frame; left and right return the final gains.
void mixRamped(float* out, int frames, const int16_t* data, int64_t& position, int64_t delta,
               double& left, double& right, float leftStep, float rightStep);
