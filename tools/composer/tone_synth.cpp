/*
 * Synthesizes the bass and lead waveforms as sums of sine harmonics and converts them to 16-bit
 * samples. Every saw makes a whole number of cycles in its buffer, so the end joins the start
 * without a jump when looped.
 */
#include "tone_synth.h"

#include "dsp_math.h"

namespace composer::tones {
namespace {

constexpr double peak = 0.95;

// Adds a band-limited saw of `cycles` cycles over `out.size()` frames, its harmonics softened by
// a gentle low-pass whose knee lies at harmonic `knee`; `offset` shifts it in time (in turns).
void addSaw(std::vector<double>& out, int cycles, double amplitude, double knee, double offset) {
    const std::int64_t length = static_cast<std::int64_t>(out.size());
    // Keeps the highest partial, harmonics * cycles, below half the buffer length, the limit above
    // which it would alias.
    const int harmonics = static_cast<int>((length / 2 - 1) / cycles);
    for (int k = 1; k <= harmonics; ++k) {
        const double ratio = k / knee;
        const double gain = amplitude / k / (1 + ratio * ratio);
        const double sign = k % 2 == 1 ? 1 : -1;
        for (std::int64_t n = 0; n < length; ++n) {
            // Taking the remainder in integers keeps the phase exact for high harmonics late in
            // the buffer. The offset is multiplied by k so that all harmonics move by the same
            // time and the wave keeps its shape.
            const std::int64_t turnsTimesLength =
                (static_cast<std::int64_t>(k) * cycles * n) % length;
            const double turns = static_cast<double>(turnsTimesLength) / length + k * offset;
            out[n] += sign * gain * dsp::sineTurns(turns);
        }
    }
}

}  // namespace

std::vector<std::int16_t> bass() {
    std::vector<double> out(bassCycle);
    addSaw(out, 1, 1.0, 7, 0);
    for (int n = 0; n < bassCycle; ++n) {
        // Strengthens the fundamental with an extra sine in phase with the saw's first harmonic.
        out[n] += 0.8 * dsp::sineTurns(static_cast<double>(n) / bassCycle);
    }
    return dsp::toPcm16(out, peak);
}

std::vector<std::int16_t> lead() {
    struct Voice {
        int cycles;
        double amplitude;
        double offset;
    };
    constexpr int middle = leadLoop / leadCycle;
    // Neighbouring voices differ by one cycle per loop, which detunes them slightly yet still lets
    // each close at the loop point. Different offsets keep them from starting in step.
    const Voice voices[] = {
        {middle - 2, 0.55, 0.13}, {middle - 1, 0.8, 0.71},  {middle, 1.0, 0.0},
        {middle + 1, 0.8, 0.37},  {middle + 2, 0.55, 0.89},
    };
    std::vector<double> out(leadLoop);
    for (const Voice& voice : voices) {
        addSaw(out, voice.cycles, voice.amplitude, 12, voice.offset);
    }
    return dsp::toPcm16(out, peak);
}

}  // namespace composer::tones
