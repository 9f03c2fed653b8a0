#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exact_math/arcsine.h"
#include "exact_math/exponential.h"
#include "exact_math/sine_cosine.h"

namespace {

uint64_t bitsOf(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The expected results are the correctly rounded values, worked out with mpmath at 400 bits
// (mpmath.workprec(53) or (24) applied to the 400-bit value). Rows marked "glibc" are inputs on
// which glibc 2.36 returns the other neighbour.
struct Case {
    const char* function;
    double x;
    double expected;
};

double evaluate(const char* function, double x) {
    const std::string name = function;
    if (name == "sin") return exactSin(x);
    if (name == "cos") return exactCos(x);
    if (name == "exp") return exactExp(x);
    if (name == "asin") return exactAsin(x);
    if (name == "pow2.3f") return exactPow(x, static_cast<double>(2.3f));
    if (name == "sinf") return exactSin(static_cast<float>(x));
    if (name == "asinf") return exactAsin(static_cast<float>(x));
    ADD_FAILURE() << "no function " << name;
    return 0.0;
}

const Case knownValues[] = {
    {"sin", 0x1.97e591c8e1c41p+2, 0x1.70f6ec0be79abp-4},   // glibc
    {"sin", 0x1.024b4989ce383p+2, -0x1.8f3a405c277e1p-1},  // glibc
    {"sin", 0x1.e4df0851ecaa2p+0, 0x1.e57c4830c98c1p-1},   // glibc
    {"sin", 1.0, 0x1.aed548f090ceep-1},
    {"cos", 1.0, 0x1.14a280fb5068cp-1},
    {"sin", 3.0, 0x1.210386db6d55bp-3},
    {"cos", 3.0, -0x1.fae04be85e5d2p-1},
    {"sin", 0x1.edd2f1a9fbe77p+6, -0x1.9b9dadc41aeb6p-1},
    {"sin", 1e6, -0x1.6664b2568d867p-2},
    {"cos", 1e6, 0x1.df9df9906d32cp-1},
    // The doubles nearest k pi/2: the reduction must keep the bits far below the argument's.
    {"cos", 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {"sin", 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    {"cos", 0x1.2d97c7f3321d2p+2, -0x1.a79394c9e8a0ap-53},
    {"sin", 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52},
    {"cos", 0x1.5fdbbe9bba775p+3, -0x1.ee2c2d963a10cp-52},
    {"sin", 0x1.3a28c59d5433bp+7, 0x1.1b19140c0c0d5p-50},
    {"sin", 0x1.88b2f704a940ap+10, 0x1.2c3beb21e1e21p-44},
    {"sin", 0x1.921fb54442d18p+20, -0x1.1a62633145c07p-34},
    {"sin", 0x1.921fb54442d18p+0, 1.0},
    {"sin", 0x1.2d97c7f3321d2p+2, -1.0},
    {"exp", 1.0, 0x1.5bf0a8b145769p+1},
    {"exp", 0.5, 0x1.a61298e1e069cp+0},
    {"exp", -0.75, 0x1.e3b40ebefcd7ep-2},
    {"exp", 0.1, 0x1.1aec7b35a00d4p+0},
    {"exp", 10.0, 0x1.5829dcf950560p+14},
    {"asin", 0.5, 0x1.0c152382d7366p-1},
    {"asin", 0.25, 0x1.02be9ce0b87cdp-2},
    {"asin", 0.75, 0x1.b235315c680dcp-1},
    {"asin", 0x1.fff2e48e8a71ep-1, 0x1.8e80e1a01556ap+0},
    {"asin", -0x1.3333333333333p-2, -0x1.380159e14f6ffp-2},
    {"asin", 0x1.6a09e667f3bcdp-1, 0x1.921fb54442d19p-1},
    {"asin", 1.0, 0x1.921fb54442d18p+0},
    {"pow2.3f", 0.5, 0x1.9fdf8cb381210p-3},
    {"pow2.3f", 0x1.b333333333333p+0, 0x1.b1c0c3b5aa36ap+1},
    {"pow2.3f", 0x1.199999999999ap+1, 0x1.886bbfc0598c7p+2},
    {"sinf", 1.0, 0x1.aed548p-1},
    {"sinf", 25.5, 0x1.6facfep-2},
    {"sinf", 0x1.640ecap+5, 0x1.009662p-1},    // glibc
    {"sinf", 0x1.7a1d48p+5, -0x1.1e9c6cp-3},   // glibc
    {"sinf", 0x1.74e17p+1, 0x1.cfd50cp-3},     // glibc
    {"asinf", 0x1.f26140p-1, 0x1.56f186p+0},   // glibc
    {"asinf", -0x1.6b3106p-4, -0x1.6bab4ap-4}, // glibc
    {"asinf", 1.0, 0x1.921fb6p+0},
};

TEST(ExactMath, KnownValuesAreTheCorrectlyRoundedOnes) {
    for (const Case& c : knownValues) {
        EXPECT_EQ(bitsOf(evaluate(c.function, c.x)), bitsOf(c.expected))
            << c.function << "(" << std::hexfloat << c.x << ") = " << evaluate(c.function, c.x)
            << ", expected " << c.expected;
    }
}

struct PowerCase {
    double x;
    int n;
    double expected;
};

TEST(ExactMath, IntegerPowersAreTheExactPowerRoundedOnce) {
    const PowerCase cases[] = {
        {0x1.6666666666666p-1, 6, 0x1.e1e3eaf6837f5p-4},    // mpmath, 400 bits
        {-0x1.3333333333333p-2, 5, -0x1.3e81450efdc9bp-9},  // mpmath
        {0x1.ccccccccccccdp-1, 3, 0x1.753f7ced91688p-1},    // mpmath
        {1.5, -3, 0x1.2f684bda12f68p-2},                    // 8/27, mpmath
        {2.0, 10, 1024.0},
        {-3.0, 3, -27.0},
        {0.7, 1, 0.7},
        {std::numeric_limits<double>::quiet_NaN(), 0, 1.0},
        {-0.0, 3, -0.0},
        {-0.0, 2, 0.0},
        {-0.0, -1, -std::numeric_limits<double>::infinity()},
    };
    for (const PowerCase& c : cases) {
        EXPECT_EQ(bitsOf(exactPow(c.x, c.n)), bitsOf(c.expected)) << c.x << "^" << c.n;
        EXPECT_EQ(bitsOf(exactPow(c.x, static_cast<double>(c.n))), bitsOf(c.expected))
            << c.x << "^" << c.n << " as a double exponent";
    }
}

TEST(ExactMath, SpecialValuesFollowC) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(bitsOf(exactSin(0.0)), bitsOf(0.0));
    EXPECT_EQ(bitsOf(exactSin(-0.0)), bitsOf(-0.0));
    EXPECT_EQ(exactCos(0.0), 1.0);
    EXPECT_EQ(exactExp(0.0), 1.0);
    EXPECT_EQ(bitsOf(exactAsin(-0.0)), bitsOf(-0.0));
    EXPECT_TRUE(std::isnan(exactSin(inf)));
    EXPECT_TRUE(std::isnan(exactAsin(1.5)));
    EXPECT_TRUE(std::isnan(exactPow(-2.0, 0.5)));
    EXPECT_TRUE(std::signbit(exactPow(-2.0, 0.5)));
    EXPECT_EQ(exactPow(0.0, 2.5), 0.0);
    EXPECT_EQ(exactPow(1.0, std::numeric_limits<double>::quiet_NaN()), 1.0);
    EXPECT_EQ(exactExp(710.0), inf);
    EXPECT_EQ(exactExp(-746.0), 0.0);
    EXPECT_EQ(exactPow(0.5, inf), 0.0);
}

// A fixed sequence of arguments over the ranges the show uses.
class Arguments {
public:
    double next(double low, double high) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state >> 11) * 0x1p-53;
    }

private:
    uint64_t state = 12345;
};

TEST(ExactMath, SineIsOddAndCosineEvenAndTheyAgreeOnSquares) {
    Arguments arguments;
    for (int k = 0; k < 20000; ++k) {
        const double x = arguments.next(0.0, 700.0);
        EXPECT_EQ(bitsOf(exactSin(-x)), bitsOf(-exactSin(x))) << x;
        EXPECT_EQ(bitsOf(exactCos(-x)), bitsOf(exactCos(x))) << x;
        EXPECT_EQ(bitsOf(exactAsin(-x / 700.0)), bitsOf(-exactAsin(x / 700.0))) << x;
        const double s = exactSin(x);
        const double c = exactCos(x);
        EXPECT_NEAR(s * s + c * c, 1.0, 0x1p-51) << x;
    }
}

}  // namespace
