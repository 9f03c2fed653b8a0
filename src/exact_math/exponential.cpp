#include "exact_math/exponential.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "exact_math/double_double.h"
#include "exact_math/inverse_factorials.h"

namespace {

// ln 2 as three doubles, each the nearest to what the earlier ones leave (mpmath, 400 bits).
constexpr double ln2Part1 = 0x1.62e42fefa39efp-1;
constexpr double ln2Part2 = 0x1.abc9e3b39803fp-56;
constexpr double ln2Part3 = 0x1.7b57a079a1934p-111;
constexpr double inverseLn2 = 0x1.71547652b82fep+0;
constexpr double sqrtHalf = 0x1.6a09e667f3bcdp-1;
// Beyond these, exp overflows or rounds to zero (ln of the largest double and of half the
// smallest subnormal).
constexpr double largestExponent = 0x1.62e42fefa39efp+9;
constexpr double smallestExponent = -0x1.74910d52d3052p+9;
constexpr double roundingShift = 0x1.8p52;

// 1/(2k+1) for k = 0 .. 21 as hi + lo (mpmath, 400 bits): the series of atanh.
constexpr int atanhTerms = 22;
constexpr int firstPlainAtanhTerm = 11;  // u^k/(2k+1) < 2^-60 for u <= 0.0295
constexpr DoubleDouble oddInverse[atanhTerms] = {
    {0x1.0000000000000p+0, 0x0.0p+0},  // 1/1
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},  // 1/3
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},  // 1/5
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},  // 1/7
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},  // 1/9
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},  // 1/11
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},  // 1/13
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},  // 1/15
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},  // 1/17
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},  // 1/19
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},  // 1/21
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},  // 1/23
    {0x1.47ae147ae147bp-5, -0x1.eb851eb851eb8p-61},  // 1/25
    {0x1.2f684bda12f68p-5, 0x1.2f684bda12f68p-59},  // 1/27
    {0x1.1a7b9611a7b96p-5, 0x1.1a7b9611a7b96p-61},  // 1/29
    {0x1.0842108421084p-5, 0x1.0842108421084p-60},  // 1/31
    {0x1.f07c1f07c1f08p-6, -0x1.f07c1f07c1f08p-61},  // 1/33
    {0x1.d41d41d41d41dp-6, 0x1.0750750750750p-60},  // 1/35
    {0x1.bacf914c1bad0p-6, -0x1.bacf914c1bad0p-60},  // 1/37
    {0x1.a41a41a41a41ap-6, 0x1.0690690690690p-60},  // 1/39
    {0x1.8f9c18f9c18fap-6, -0x1.f3831f3831f38p-61},  // 1/41
    {0x1.7d05f417d05f4p-6, 0x1.7d05f417d05f4p-62},  // 1/43
};

// exp r = sum r^n / n!, n = 0 .. 24, for |r| <= ln2 / 2 (the last term is below 2^-116);
// terms from n = 14 on stay below 2^-57 and are summed in plain doubles.
constexpr int expTerms = 25;
constexpr int firstPlainExpTerm = 14;

// x * 2^k, the exponent shifted exactly for results in the normal range.
DoubleDouble scaled(DoubleDouble x, int k) { return {std::ldexp(x.hi, k), std::ldexp(x.lo, k)}; }

// e^y for y.hi within [smallestExponent, largestExponent].
DoubleDouble expOf(DoubleDouble y) {
    const double k = (y.hi * inverseLn2 + roundingShift) - roundingShift;
    // k ln2Part1 is within a factor 2 of y.hi whenever k != 0, so their difference is exact.
    const DoubleDouble p1 = twoProduct(k, ln2Part1);
    DoubleDouble r = twoSum(y.hi - p1.hi, -p1.lo);
    r = add(r, y.lo);
    r = subtract(r, twoProduct(k, ln2Part2));
    r = add(r, -k * ln2Part3);

    double tail = inverseFactorial[expTerms - 1].hi;
    for (int n = expTerms - 2; n >= firstPlainExpTerm; --n) {
        tail = inverseFactorial[n].hi + tail * r.hi;
    }
    DoubleDouble sum{tail, 0.0};
    for (int n = firstPlainExpTerm - 1; n >= 0; --n) {
        sum = add(inverseFactorial[n], multiply(sum, r));
    }
    // Two steps, so that 2^k itself never overflows before the sum (below 1.5) scales it down.
    const int whole = static_cast<int>(k);
    return scaled(scaled(sum, whole / 2), whole - whole / 2);
}

// ln x for finite x > 0: x = m 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(s),
// s = (m - 1) / (m + 1), |s| <= 0.172.
DoubleDouble logOf(double x) {
    int e = 0;
    if (x < std::numeric_limits<double>::min()) {
        x *= 0x1p54;
        e = -54;
    }
    int exponent = 0;
    double m = std::frexp(x, &exponent);
    e += exponent;
    if (m < sqrtHalf) {
        m *= 2.0;
        --e;
    }
    const DoubleDouble s = divide({m - 1.0, 0.0}, twoSum(m, 1.0));
    const DoubleDouble u = multiply(s, s);
    double tail = oddInverse[atanhTerms - 1].hi;
    for (int k = atanhTerms - 2; k >= firstPlainAtanhTerm; --k) {
        tail = oddInverse[k].hi + tail * u.hi;
    }
    DoubleDouble sum{tail, 0.0};
    for (int k = firstPlainAtanhTerm - 1; k >= 0; --k) {
        sum = add(oddInverse[k], multiply(sum, u));
    }
    const DoubleDouble lnM = multiply(multiply(sum, s), 2.0);
    const auto scale = static_cast<double>(e);
    DoubleDouble eLn2 = twoProduct(scale, ln2Part1);
    eLn2 = add(eLn2, twoProduct(scale, ln2Part2));
    eLn2 = add(eLn2, scale * ln2Part3);
    return add(eLn2, lnM);
}

double expOrLimit(DoubleDouble y) {
    if (y.hi > largestExponent) {
        return std::numeric_limits<double>::infinity();
    }
    if (y.hi < smallestExponent) {
        return 0.0;
    }
    return expOf(y).hi;
}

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

bool isOddInteger(double y) {
    const double half = 0.5 * y;
    return y == std::trunc(y) && half != std::trunc(half);
}

}  // namespace

double exactExp(double x) {
    if (std::isnan(x)) {
        return x;
    }
    return expOrLimit({x, 0.0});
}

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

double exactPow(double x, double y) {
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    if (std::fabs(y) < 0x1p31 && y == std::trunc(y)) {
        return exactPow(x, static_cast<int>(y));
    }
    if (std::isinf(y)) {
        const double size = std::fabs(x);
        if (size == 1.0) {
            return 1.0;
        }
        return (size < 1.0) == (y > 0.0) ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // y is now finite and not an integer below 2^31; from 2^53 on every double is an even
    // integer, so only x's sign and size matter.
    const bool negativeOdd = x < 0.0 && isOddInteger(y);
    if (x == 0.0 || std::isinf(x)) {
        const bool large = (x != 0.0) == (y > 0.0);
        const double size = large ? std::numeric_limits<double>::infinity() : 0.0;
        return negativeOdd ? -size : size;
    }
    if (x < 0.0 && y == std::trunc(y)) {
        const double size = expOrLimit(multiply(logOf(-x), y));
        return negativeOdd ? -size : size;
    }
    if (x < 0.0) {
        // The NaN of an invalid operation on x86, sign bit set, as glibc's pow returns it.
        return -std::numeric_limits<double>::quiet_NaN();
    }
    return expOrLimit(multiply(logOf(x), y));
}
