#include "drum_synth.h"

#include "dsp_math.h"
#include "noise.h"
#include "state_variable_filter.h"

namespace composer::drums {
namespace {

constexpr double peak = 0.97;

int frames(double seconds) {
    return static_cast<int>(seconds * rate);
}

}  // namespace

// A sine whose pitch falls from about 180 Hz to 48 Hz in the first tens of milliseconds, a
// short filtered click on top, saturated for weight.
std::vector<std::int16_t> kick() {
    std::vector<double> out(frames(0.42));
    const double sweepDecay = dsp::decayPerFrame(0.03, rate);
    const double bodyDecay = dsp::decayPerFrame(0.16, rate);
    const double clickDecay = dsp::decayPerFrame(0.003, rate);
    const int attack = frames(0.0015);
    dsp::Noise noise(0x4b1c0001u);
    dsp::StateVariableFilter clickFilter(3000, rate, 1.0);
    double sweep = 1;
    double body = 1;
    double click = 1;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double frequency = 48 + 135 * sweep;
        phase += frequency / rate;
        const double level = i < static_cast<std::size_t>(attack) ? body * i / attack : body;
        clickFilter.process(noise.next());
        const double sound = dsp::sineTurns(phase) * level + 0.5 * clickFilter.band() * click;
        out[i] = dsp::softClip(1.8 * sound);
        sweep *= sweepDecay;
        body *= bodyDecay;
        click *= clickDecay;
    }
    dsp::fadeOutTail(out, frames(0.04));
    return dsp::toPcm16(out, peak);
}

// Four quick bursts of band-passed noise (the hands), each weaker than the one before, over a
// noisy tail that starts with the first, and a short tonal body: the clap is loudest at its
// start, so that its onset is where the note is.
std::vector<std::int16_t> clap() {
    std::vector<double> out(frames(0.34));
    const double burstDecay = dsp::decayPerFrame(0.0045, rate);
    const double tailDecay = dsp::decayPerFrame(0.1, rate);
    const double bodyDecay = dsp::decayPerFrame(0.045, rate);
    const int burstSpacing = frames(0.009);
    const int burstCount = 4;
    dsp::Noise noise(0x5a4d0002u);
    dsp::StateVariableFilter band(1400, rate, 0.8);
    dsp::StateVariableFilter air(5000, rate, 1.0);
    double burst = 0;
    double tail = 0.45;
    double body = 1;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int n = static_cast<int>(i);
        if (n % burstSpacing == 0 && n / burstSpacing < burstCount) {
            burst = 1.0 - 0.2 * (n / burstSpacing);
        }
        const double white = noise.next();
        band.process(white);
        air.process(white);
        const double noisy = 1.6 * band.band() + 0.35 * air.high();
        phase += 185.0 / rate;
        const double tone = 0.55 * dsp::sineTurns(phase) * body;
        out[i] = dsp::softClip(1.3 * (noisy * (burst + tail) + tone));
        burst *= burstDecay;
        tail *= tailDecay;
        body *= bodyDecay;
    }
    dsp::fadeOutTail(out, frames(0.03));
    return dsp::toPcm16(out, peak);
}

// High-passed noise with a fast decay and a faint longer ring, so that the next hit or a key-off
// makes it closed and a lone hit played lower sounds like a crash.
std::vector<std::int16_t> hat() {
    std::vector<double> out(frames(0.40));
    const double fastDecay = dsp::decayPerFrame(0.035, rate);
    const double ringDecay = dsp::decayPerFrame(0.14, rate);
    dsp::Noise noise(0x6a7e0003u);
    dsp::StateVariableFilter highPass(6500, rate, 1.0);
    dsp::StateVariableFilter sheen(4200, rate, 0.4);
    double fast = 1;
    double ring = 0.3;
    double previous = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double white = noise.next();
        const double edge = white - previous;
        previous = white;
        highPass.process(edge);
        sheen.process(white);
        const double sound = highPass.high() + 0.25 * sheen.band();
        out[i] = sound * (fast + ring);
        fast *= fastDecay;
        ring *= ringDecay;
    }
    dsp::fadeOutTail(out, frames(0.05));
    return dsp::toPcm16(out, peak);
}

}  // namespace composer::drums
