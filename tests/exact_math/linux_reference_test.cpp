#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "exact_math/integer_power.h"
#include "exact_math/sine_cosine.h"

namespace {

// glibc 2.36 is not correctly rounded everywhere: over the show's ranges it returns the other
// neighbour of the true value on 0.07 % (x^6) to 0.16 % (sin) of the arguments. So the guard
// is that the two agree but for those: never more than one ulp apart, and apart on no more
// than the share measured, with room.
struct Guard {
    const char* name;
    double low, high;
    std::function<double(double)> ours, theirs;
    double mostApart;  // share of arguments
};

uint64_t nextState(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
}

TEST(ExactMathAgainstGlibc, AtMostOneUlpApartAndRarely) {
    const Guard guards[] = {
        {"sin", 0.0, 700.0, [](double x) { return exactSin(x); }, [](double x) { return std::sin(x); }, 0.003},
        {"cos", 0.0, 700.0, [](double x) { return exactCos(x); }, [](double x) { return std::cos(x); }, 0.003},
        {"pow6", -1.0, 1.0, [](double x) { return exactPow(x, 6); }, [](double x) { return std::pow(x, 6); }, 0.003},
        {"pow3", -1.0, 1.0, [](double x) { return exactPow(x, 3); }, [](double x) { return std::pow(x, 3); }, 0.003},
    };
    constexpr int count = 100000;
    for (const Guard& guard : guards) {
        uint64_t state = 99;
        int apart = 0;
        for (int k = 0; k < count; ++k) {
            const double x =
                guard.low + (guard.high - guard.low) * static_cast<double>(nextState(state)) * 0x1p-53;
            const double ours = guard.ours(x);
            const double theirs = guard.theirs(x);
            if (ours == theirs) {
                continue;
            }
            ++apart;
            ASSERT_EQ(std::nextafter(ours, theirs), theirs)
                << guard.name << "(" << std::hexfloat << x << "): ours " << ours << ", glibc "
                << theirs;
        }
        EXPECT_LE(apart, guard.mostApart * count) << guard.name;
    }
}

}  // namespace
