#include "audio_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

namespace measures {
namespace {

constexpr int rate = 44100;
constexpr double fullScale = 32768.0;

double toDb(double meanSquare) {
    return 10 * std::log10(meanSquare / (fullScale * fullScale));
}

constexpr int fftSize = 1024;
constexpr int hop = 128;
constexpr int fluxBins = fftSize / 4;  // up to a quarter of the rate, 11 kHz

// In-place iterative radix-2 transform; size is a power of two.
void fft(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * std::acos(-1.0) / length;
        const std::complex<double> unit(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> w(1, 0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> a = x[start + k];
                const std::complex<double> b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
                w *= unit;
            }
        }
    }
}

// log(1 + |X|) of the bins below fluxBins of the window centred on `centre`.
std::vector<double> logSpectrum(const std::vector<int16_t>& samples, int64_t centre) {
    const int64_t frames = static_cast<int64_t>(samples.size() / 2);
    std::vector<std::complex<double>> x(fftSize);
    for (int i = 0; i < fftSize; ++i) {
        const int64_t at = centre - fftSize / 2 + i;
        const double mid =
            at >= 0 && at < frames ? 0.5 * (samples[2 * at] + samples[2 * at + 1]) : 0;
        const double hann = 0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * i / fftSize);
        x[i] = mid * hann;
    }
    fft(x);
    std::vector<double> bins(fluxBins);
    for (int k = 0; k < fluxBins; ++k) {
        bins[k] = std::log1p(std::abs(x[k]));
    }
    return bins;
}

}  // namespace

double clippedFraction(const std::vector<int16_t>& samples) {
    const auto clipped = std::count_if(samples.begin(), samples.end(),
                                       [](int16_t v) { return v == -32768 || v == 32767; });
    return samples.empty() ? 0.0 : static_cast<double>(clipped) / samples.size();
}

double rmsDbfs(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t v : samples) {
        sum += static_cast<double>(v) * v;
    }
    return toDb(sum / std::max<std::size_t>(samples.size(), 1));
}

double longestQuietStretch(const std::vector<int16_t>& samples, int64_t firstFrame,
                           double thresholdDbfs) {
    constexpr int64_t window = rate / 20;
    const int64_t frames = static_cast<int64_t>(samples.size() / 2);
    int64_t run = 0;
    int64_t longest = 0;
    for (int64_t start = firstFrame; start + window <= frames; start += window) {
        double sum = 0;
        for (int64_t i = 2 * start; i < 2 * (start + window); ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        run = toDb(sum / (2 * window)) < thresholdDbfs ? run + window : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / rate;
}

Onset strongestOnset(const std::vector<int16_t>& samples, int64_t aroundFrame,
                     int64_t searchFrames) {
    const int64_t context = rate / 2;
    const int64_t first = aroundFrame - context;
    std::vector<double> flux;
    std::vector<double> previous = logSpectrum(samples, first - hop);
    for (int64_t centre = first; centre <= aroundFrame + context; centre += hop) {
        std::vector<double> current = logSpectrum(samples, centre);
        double growth = 0;
        for (int k = 0; k < fluxBins; ++k) {
            growth += std::max(0.0, current[k] - previous[k]);
        }
        flux.push_back(growth);
        previous = std::move(current);
    }
    Onset best{aroundFrame, 0};
    double peak = -1;
    for (std::size_t i = 0; i < flux.size(); ++i) {
        const int64_t centre = first + static_cast<int64_t>(i) * hop;
        if (std::llabs(centre - aroundFrame) <= searchFrames && flux[i] > peak) {
            peak = flux[i];
            best.frame = centre;
        }
    }
    std::vector<double> sorted = flux;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    best.strength = median > 0 ? peak / median : 0;
    return best;
}

}  // namespace measures
