#include "exact_math/float_rounding.h"

#include <cmath>

float nearestFloat(DoubleDouble value) {
    const auto nearest = static_cast<float>(value.hi);
    const double below = nearest;
    if (below == value.hi || value.lo == 0.0) {
        return nearest;
    }
    // The float on hi's other side of nearest, and the midpoint of the two: a sum of two floats
    // is exact in a double, and so is its half.
    const float other = std::nextafter(nearest, value.hi > below ? HUGE_VALF : -HUGE_VALF);
    const double midpoint = (below + static_cast<double>(other)) * 0.5;
    if (value.hi != midpoint) {
        return nearest;
    }
    const bool beyondMidpoint = (value.hi > below) == (value.lo > 0.0);
    return beyondMidpoint ? other : nearest;
}
