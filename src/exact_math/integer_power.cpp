#include "exact_math/integer_power.h"

#include <cmath>
#include <cstdint>

#include "exact_math/double_double.h"

namespace {

// x^|n| in plain doubles: exact for zeros and infinities, and a guide to the result's size.
double plainPower(double x, int64_t n) {
    double result = 1.0;
    double factor = x;
    for (int64_t m = n < 0 ? -n : n; m != 0; m >>= 1) {
        if (m & 1) {
            result *= factor;
        }
        factor *= factor;
    }
    return n < 0 ? 1.0 / result : result;
}

}  // namespace

double exactPow(double x, int n) {
    if (n == 0) {
        return 1.0;
    }
    const double guide = plainPower(x, n);
    if (!std::isfinite(x) || x == 0.0 || std::isnan(guide) ||
        !(std::fabs(guide) < 0x1p995 && std::fabs(guide) > 0x1p-960)) {
        return guide;
    }
    DoubleDouble result{1.0, 0.0};
    DoubleDouble factor{x, 0.0};
    for (int64_t m = n < 0 ? -static_cast<int64_t>(n) : n; m != 0; m >>= 1) {
        if (m & 1) {
            result = multiply(result, factor);
        }
        if (m > 1) {
            factor = multiply(factor, factor);
        }
    }
    return n < 0 ? divide({1.0, 0.0}, result).hi : result.hi;
}
