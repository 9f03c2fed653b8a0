/*
 * Provides the sine, decay and saturation for sample synthesis in plain arithmetic, and turns
 * finished signals into 16-bit frames. Both series functions first shrink their argument, so that
 * a fixed number of terms is enough. Callers multiply the factor from decayPerFrame() into a level
 * once per frame.
 */
#include "dsp_math.h"

namespace composer::dsp {

double sineTurns(double turns) {
    double t = turns - static_cast<double>(static_cast<std::int64_t>(turns));
    if (t < 0) {
        t += 1;
    }
    if (t >= 0.5) {
        t -= 1;
    }
    // Folds t into [-0.25, 0.25], where the sine takes the same values and the series converges
    // fast: 0.4 becomes 0.1.
    if (t > 0.25) {
        t = 0.5 - t;
    } else if (t < -0.25) {
        t = -0.5 - t;
    }
    const double x = 2 * pi * t;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double expNeg(double x) {
    int squarings = 0;
    while (x > 0.125) {
        x *= 0.5;
        ++squarings;
    }
    double term = 1;
    double sum = 1;
    for (int n = 1; n <= 12; ++n) {
        term *= -x / n;
        sum += term;
    }
    // Undoes the halvings: x = 1 was halved three times to 0.125, so the sum is squared three
    // times.
    for (int i = 0; i < squarings; ++i) {
        sum *= sum;
    }
    return sum;
}

double decayPerFrame(double timeConstant, double rate) {
    return expNeg(1 / (timeConstant * rate));
}

double softClip(double x) {
    // The fraction below reaches exactly 1 at x = 3 (3 * 36 / 108), so the limit joins it without
    // a step.
    if (x >= 3) {
        return 1;
    }
    if (x <= -3) {
        return -1;
    }
    return x * (27 + x * x) / (27 + 9 * x * x);
}

std::vector<std::int16_t> toPcm16(const std::vector<double>& signal, double peak) {
    double largest = 0;
    for (double v : signal) {
        largest = v > largest ? v : (-v > largest ? -v : largest);
    }
    // A silent signal has no peak to divide by; scale 0 keeps it silent.
    const double scale = largest > 0 ? peak * 32767 / largest : 0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(signal.size());
    for (double v : signal) {
        const double scaled = v * scale;
        // The cast truncates towards zero, so the half is added away from zero to round.
        pcm.push_back(static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
    }
    return pcm;
}

void fadeOutTail(std::vector<double>& signal, int frames) {
    const int size = static_cast<int>(signal.size());
    for (int i = 0; i < frames && i < size; ++i) {
        signal[size - 1 - i] *= static_cast<double>(i) / frames;
    }
}

}  // namespace composer::dsp
