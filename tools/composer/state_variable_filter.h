#pragma once

#include "dsp_math.h"

namespace composer::dsp {

// A two-pole state-variable filter (Chamberlin's form) giving low-, band- and high-pass outputs
// of one input at once. Stable for cutoffs below about a sixth of the rate.
class StateVariableFilter {
public:
    StateVariableFilter(double cutoff, double rate, double damping)
        : frequency_(2 * sineTurns(cutoff / (2 * rate))), damping_(damping) {}

    void process(double input) {
        low_ += frequency_ * band_;
        high_ = input - low_ - damping_ * band_;
        band_ += frequency_ * high_;
    }
    double low() const { return low_; }
    double band() const { return band_; }
    double high() const { return high_; }

private:
    double frequency_;
    double damping_;
    double low_ = 0;
    double band_ = 0;
    double high_ = 0;
};

}  // namespace composer::dsp
