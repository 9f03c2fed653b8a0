#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exact_math/integer_power.h"
#include "exact_math/sine_cosine.h"

namespace {

uint64_t bitsOf(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The expected results are the correctly rounded values, worked out with mpmath at 400 bits
// (mpmath.workprec(53) applied to the 400-bit value). Rows marked "glibc" are inputs on which
// glibc 2.36 returns the other neighbour.
enum Function { sine, cosine };

struct Case {
    Function function;
    double x;
    double expected;
};

const Case knownValues[] = {
    {sine, 0x1.97e591c8e1c41p+2, 0x1.70f6ec0be79abp-4},   // glibc
    {sine, 0x1.024b4989ce383p+2, -0x1.8f3a405c277e1p-1},  // glibc
    {sine, 0x1.e4df0851ecaa2p+0, 0x1.e57c4830c98c1p-1},   // glibc
    {sine, 1.0, 0x1.aed548f090ceep-1},
    {cosine, 1.0, 0x1.14a280fb5068cp-1},
    {sine, 3.0, 0x1.210386db6d55bp-3},
    {cosine, 3.0, -0x1.fae04be85e5d2p-1},
    {sine, 0x1.edd2f1a9fbe77p+6, -0x1.9b9dadc41aeb6p-1},
    {sine, 1e6, -0x1.6664b2568d867p-2},
    {cosine, 1e6, 0x1.df9df9906d32cp-1},
    // The doubles nearest k pi/2: the reduction must keep the bits far below the argument's.
    {cosine, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {sine, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    {cosine, 0x1.2d97c7f3321d2p+2, -0x1.a79394c9e8a0ap-53},
    {sine, 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52},
    {cosine, 0x1.5fdbbe9bba775p+3, -0x1.ee2c2d963a10cp-52},
    {sine, 0x1.3a28c59d5433bp+7, 0x1.1b19140c0c0d5p-50},
    {sine, 0x1.88b2f704a940ap+10, 0x1.2c3beb21e1e21p-44},
    {sine, 0x1.921fb54442d18p+20, -0x1.1a62633145c07p-34},
    {sine, 0x1.921fb54442d18p+0, 1.0},
    {sine, 0x1.2d97c7f3321d2p+2, -1.0},
};

TEST(ExactMath, KnownValuesAreTheCorrectlyRoundedOnes) {
    for (const Case& c : knownValues) {
        const double value = c.function == cosine ? exactCos(c.x) : exactSin(c.x);
        EXPECT_EQ(bitsOf(value), bitsOf(c.expected))
            << (c.function == cosine ? "cos(" : "sin(") << std::hexfloat << c.x << ") = " << value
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
        {std::numeric_limits<double>::infinity(), -2, 0.0},
        {-std::numeric_limits<double>::infinity(), 3, -std::numeric_limits<double>::infinity()},
        {1e200, 2, std::numeric_limits<double>::infinity()},
        {0x1p-600, 2, 0.0},
    };
    for (const PowerCase& c : cases) {
        EXPECT_EQ(bitsOf(exactPow(c.x, c.n)), bitsOf(c.expected)) << c.x << "^" << c.n;
    }
}

TEST(ExactMath, SpecialValuesFollowC) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(bitsOf(exactSin(0.0)), bitsOf(0.0));
    EXPECT_EQ(bitsOf(exactSin(-0.0)), bitsOf(-0.0));
    EXPECT_EQ(bitsOf(exactSin(-0x1p-30)), bitsOf(-0x1p-30));
    EXPECT_EQ(exactCos(0.0), 1.0);
    EXPECT_EQ(exactCos(0x1p-30), 1.0);
    EXPECT_TRUE(std::isnan(exactSin(inf)));
    EXPECT_TRUE(std::isnan(exactCos(-inf)));
    EXPECT_TRUE(std::isnan(exactSin(nan)));
    EXPECT_TRUE(std::isnan(exactCos(0x1p51)));
    EXPECT_FALSE(std::signbit(exactSin(-0x1p51)));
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
        const double s = exactSin(x);
        const double c = exactCos(x);
        EXPECT_NEAR(s * s + c * c, 1.0, 0x1p-51) << x;
    }
}

}  // namespace
