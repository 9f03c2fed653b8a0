#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "exact_math/arcsine.h"
#include "exact_math/exponential.h"
#include "exact_math/sine_cosine.h"

namespace {

// glibc 2.36 is not correctly rounded everywhere: over the show's ranges it returns the other
// neighbour of the true value on 0.07 % (exp) to 0.17 % (asin) of double arguments and on
// about 1.3 % of float ones (sinf). So the guard is that the two agree but for those: never
// more than one ulp apart, and apart on no more than the share measured, with room.
struct Guard {
    const char* name;
    double low, high;
    std::function<double(double)> ours, theirs;
    double mostApart;  // share of arguments
    double ulpOfResult(double v) const { return std::nextafter(v, HUGE_VAL) - v; }
};

uint64_t nextState(uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
}

TEST(ExactMathAgainstGlibc, AtMostOneUlpApartAndRarely) {
    const double e23 = 2.3f;
    const Guard guards[] = {
        {"sin", 0.0, 700.0, [](double x) { return exactSin(x); }, [](double x) { return std::sin(x); }, 0.003},
        {"cos", 0.0, 700.0, [](double x) { return exactCos(x); }, [](double x) { return std::cos(x); }, 0.003},
        {"exp", -1.0, 1.0, [](double x) { return exactExp(x); }, [](double x) { return std::exp(x); }, 0.003},
        {"asin", -1.0, 1.0, [](double x) { return exactAsin(x); }, [](double x) { return std::asin(x); }, 0.003},
        {"pow6", -1.0, 1.0, [](double x) { return exactPow(x, 6); }, [](double x) { return std::pow(x, 6); }, 0.003},
        {"pow2.3f", 0.0, 2.5, [=](double x) { return exactPow(x, e23); }, [=](double x) { return std::pow(x, e23); }, 0.003},
        {"sinf", 0.0, 70.0,
         [](double x) { return static_cast<double>(exactSin(static_cast<float>(x))); },
         [](double x) { return static_cast<double>(std::sin(static_cast<float>(x))); }, 0.02},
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
            const bool neighbours = std::nextafter(ours, theirs) == theirs ||
                                    static_cast<float>(std::nextafter(static_cast<float>(ours),
                                                                      static_cast<float>(theirs))) ==
                                        static_cast<float>(theirs);
            ASSERT_TRUE(neighbours) << guard.name << "(" << std::hexfloat << x << "): ours " << ours
                                    << ", glibc " << theirs;
        }
        EXPECT_LE(apart, guard.mostApart * count) << guard.name;
    }
}

}  // namespace
