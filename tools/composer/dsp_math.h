#pragma once

#include <cstdint>
#include <vector>

// Sample synthesis uses only IEEE additions, multiplications and divisions (the composer is
// built without floating-point contraction), so the song's bytes do not depend on the C
// library's maths functions or the machine.
namespace composer::dsp {

constexpr double pi = 3.14159265358979323846;

// sin(2 pi turns), to about 1e-11.
double sineTurns(double turns);

// e^-x for x >= 0.
double expNeg(double x);

// The factor that makes a level fall to 1/e after timeConstant seconds at the given rate.
double decayPerFrame(double timeConstant, double rate);

// A smooth saturation that is odd, close to x for small x and never leaves [-1, 1].
double softClip(double x);

// Scales the signal so that its largest magnitude becomes peak (of full scale) and rounds it to
// 16-bit values.
std::vector<std::int16_t> toPcm16(const std::vector<double>& signal, double peak);

// Multiplies the last frames by a linear ramp down to 0, so that a one-shot sample ends quietly.
void fadeOutTail(std::vector<double>& signal, int frames);

}  // namespace composer::dsp
