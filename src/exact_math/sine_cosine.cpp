#include "exact_math/sine_cosine.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "exact_math/double_double.h"
#include "exact_math/inverse_factorials.h"

namespace {

// pi/2 as four doubles, each the nearest to what the earlier ones leave (mpmath, 400 bits):
// together 212 bits, so k * pi/2 is known to 2^-160 for every k below 2^51.
constexpr double halfPi1 = 0x1.921fb54442d18p+0;
constexpr double halfPi2 = 0x1.1a62633145c07p-54;
constexpr double halfPi3 = -0x1.f1976b7ed8fbcp-110;
constexpr double halfPi4 = 0x1.4cf98e804177dp-164;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
constexpr double largestArgument = 0x1p51;
constexpr double tinyArgument = 0x1p-27;

struct Reduced {
    DoubleDouble r;  // x - k pi/2, |r| <= pi/4 plus a rounding of x * 2/pi
    int quadrant;    // k mod 4
};

Reduced reduce(double x) {
    // Adding and taking away 1.5 * 2^52 rounds to the nearest integer (ties to even), exactly.
    constexpr double roundingShift = 0x1.8p52;
    const double k = (x * twoOverPi + roundingShift) - roundingShift;
    // k * halfPi1 is within a factor 2 of x whenever k != 0, so x minus its high part is exact.
    const DoubleDouble p1 = twoProduct(k, halfPi1);
    DoubleDouble r = twoSum(x - p1.hi, -p1.lo);
    r = subtract(r, twoProduct(k, halfPi2));
    r = subtract(r, twoProduct(k, halfPi3));
    r = add(r, -k * halfPi4);
    const auto quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    return {r, quadrant};
}

// Terms from k = firstExactTerm on stay below 2^-53 of the sum for |r| <= pi/4 (u <= 0.62),
// so they are summed in plain doubles; the rest in double-double. The last term is below
// 2^-110 of the sum.
constexpr int sineTerms = 15;    // u^k / (2k+1)!, k = 0 .. 14
constexpr int cosineTerms = 16;  // u^k / (2k)!, k = 0 .. 15
constexpr int firstExactSineTerm = 8;
constexpr int firstExactCosineTerm = 9;

// sin r = r (1 - u/3! + u^2/5! - ...), u = r^2.
DoubleDouble sineOfReduced(DoubleDouble r) {
    const DoubleDouble u = multiply(r, r);
    double tail = inverseFactorial[2 * sineTerms - 1].hi;
    for (int k = sineTerms - 2; k >= firstExactSineTerm; --k) {
        tail = inverseFactorial[2 * k + 1].hi - tail * u.hi;
    }
    DoubleDouble sum{tail, 0.0};
    for (int k = firstExactSineTerm - 1; k >= 0; --k) {
        sum = subtract(inverseFactorial[2 * k + 1], multiply(sum, u));
    }
    return multiply(sum, r);
}

// cos r = 1 - u/2! + u^2/4! - ...
DoubleDouble cosineOfReduced(DoubleDouble r) {
    const DoubleDouble u = multiply(r, r);
    double tail = inverseFactorial[2 * cosineTerms - 2].hi;
    for (int k = cosineTerms - 2; k >= firstExactCosineTerm; --k) {
        tail = inverseFactorial[2 * k].hi - tail * u.hi;
    }
    DoubleDouble sum{tail, 0.0};
    for (int k = firstExactCosineTerm - 1; k >= 0; --k) {
        sum = subtract(inverseFactorial[2 * k], multiply(sum, u));
    }
    return sum;
}

// sin x (cosine false) or cos x (cosine true) as a double-double, for finite |x| in range
// and not tiny.
DoubleDouble sineOrCosine(double x, bool cosine) {
    const Reduced reduced = reduce(x);
    // cos x = sin(x + pi/2): one quadrant on.
    const int quadrant = (reduced.quadrant + (cosine ? 1 : 0)) & 3;
    const DoubleDouble value =
        (quadrant & 1) ? cosineOfReduced(reduced.r) : sineOfReduced(reduced.r);
    return (quadrant & 2) ? negate(value) : value;
}

bool outOfRange(double x) { return !(std::fabs(x) < largestArgument); }

// For infinities and NaN, x - x: the processor's default NaN (sign bit set on x86) from an
// infinity, the argument itself from a NaN, as the C libraries answer. Finite arguments
// beyond the range give a positive NaN.
double outOfRangeResult(double x) {
    return std::isfinite(x) ? std::numeric_limits<double>::quiet_NaN() : x - x;
}

}  // namespace

double exactSin(double x) {
    if (outOfRange(x)) {
        return outOfRangeResult(x);
    }
    if (std::fabs(x) < tinyArgument) {
        return x;
    }
    return sineOrCosine(x, false).hi;
}

double exactCos(double x) {
    if (outOfRange(x)) {
        return outOfRangeResult(x);
    }
    if (std::fabs(x) < tinyArgument) {
        return 1.0;
    }
    return sineOrCosine(x, true).hi;
}
