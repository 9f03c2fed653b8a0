#include "exact_math/arcsine.h"

#include <cmath>
#include <limits>

#include "exact_math/double_double.h"
#include "exact_math/float_rounding.h"

namespace {

constexpr DoubleDouble halfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// asin x = x sum a_k x^2k with a_0 = 1, a_k = a_(k-1) (2k-1)^2 / (2k (2k+1)), as hi + lo
// (mpmath, 400 bits), k = 0 .. 50: for x^2 <= 1/4 the last term is below 2^-110 of the sum.
// From k = 24 on the terms stay below 2^-56 and are summed in plain doubles.
constexpr int asinTerms = 51;
constexpr int firstPlainTerm = 24;
constexpr DoubleDouble asinCoefficient[asinTerms] = {
    {0x1.0000000000000p+0, 0x0.0p+0},  // k=0
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},  // k=1
    {0x1.3333333333333p-4, 0x1.999999999999ap-59},  // k=2
    {0x1.6db6db6db6db7p-5, -0x1.2492492492492p-60},  // k=3
    {0x1.f1c71c71c71c7p-6, 0x1.c71c71c71c71cp-62},  // k=4
    {0x1.6e8ba2e8ba2e9p-6, -0x1.1745d1745d174p-60},  // k=5
    {0x1.1c4ec4ec4ec4fp-6, -0x1.d89d89d89d89ep-61},  // k=6
    {0x1.c99999999999ap-7, -0x1.999999999999ap-61},  // k=7
    {0x1.7a87878787878p-7, 0x1.e1e1e1e1e1e1ep-61},  // k=8
    {0x1.3fde50d79435ep-7, 0x1.435e50d79435ep-61},  // k=9
    {0x1.12ef3cf3cf3cfp-7, 0x1.e79e79e79e79ep-62},  // k=10
    {0x1.df3bd37a6f4dfp-8, -0x1.90b21642c8591p-62},  // k=11
    {0x1.a6863d70a3d71p-8, -0x1.70a3d70a3d70ap-62},  // k=12
    {0x1.782dda12f684cp-8, -0x1.2f684bda12f68p-63},  // k=13
    {0x1.51ba308d3dcb1p-8, -0x1.cb08d3dcb08d4p-62},  // k=14
    {0x1.31683bdef7bdfp-8, -0x1.0842108421084p-65},  // k=15
    {0x1.15ee9d45d1746p-8, -0x1.745d1745d1746p-63},  // k=16
    {0x1.fcaf8fb6db6dbp-9, 0x1.b6db6db6db6dbp-63},  // k=17
    {0x1.d3d2a8e0dd67dp-9, -0x1.d67c8a60dd67dp-63},  // k=18
    {0x1.b026f57b13b14p-9, -0x1.3b13b13b13b14p-63},  // k=19
    {0x1.90cb77f60c7cep-9, 0x1.8f9c18f9c18fap-66},  // k=20
    {0x1.750de64d7d05fp-9, 0x1.05f417d05f418p-63},  // k=21
    {0x1.5c5f56efaaaabp-9, -0x1.5555555555555p-63},  // k=22
    {0x1.464c0950f7d47p-9, -0x1.882b931057262p-64},  // k=23
    {0x1.3275586c5f2f0p-9, 0x1.4e5e0a72f0539p-63},  // k=24
    {0x1.208d3570ae5a6p-9, -0x1.6969696969697p-63},  // k=25
    {0x1.1052bc5fa960ap-9, -0x1.5bc609a90e7d9p-63},  // k=26
    {0x1.018f963c229bfp-9, -0x1.4f2094f2094f2p-64},  // k=27
    {0x1.e82be60d9127ep-10, -0x1.f7047dc11f704p-65},  // k=28
    {0x1.cf7dea5b6e830p-10, -0x1.15b1e5f75270dp-64},  // k=29
    {0x1.b8d2e5667ce6cp-10, 0x1.0c9714fbcda3bp-66},  // k=30
    {0x1.a3f1ef82137eep-10, 0x1.c71c71c71c71cp-65},  // k=31
    {0x1.90a9f747db95dp-10, -0x1.6a56a56a56a57p-65},  // k=32
    {0x1.7ed079ed4c037p-10, -0x1.03d226357e16fp-66},  // k=33
    {0x1.6e40790442038p-10, 0x1.a6f4de9bd37a7p-67},  // k=34
    {0x1.5ed9a0bd901b6p-10, -0x1.040e6c2b4481dp-64},  // k=35
    {0x1.507f94c2470bdp-10, 0x1.56070381c0e07p-65},  // k=36
    {0x1.43195bf54e5d7p-10, -0x1.b9e4b17e4b17ep-64},  // k=37
    {0x1.3690e51f04536p-10, 0x1.9d9745d1745d1p-64},  // k=38
    {0x1.2ad29fcd49d54p-10, 0x1.82fbf309b8b57p-64},  // k=39
    {0x1.1fcd25ae4a26ep-10, 0x1.ca730fcd6e9e0p-65},  // k=40
    {0x1.1570f16ece10ap-10, 0x1.a9e4bf3a9a378p-64},  // k=41
    {0x1.0bb020bc1eaa0p-10, 0x1.8c4b078787878p-64},  // k=42
    {0x1.027e3f7fcd8bfp-10, 0x1.67f632c234f73p-64},  // k=43
    {0x1.f3a03591c2915p-11, 0x1.22b2be05c0b81p-65},  // k=44
    {0x1.e337343f5c1f5p-11, 0x1.ef13d589d89d9p-65},  // k=45
    {0x1.d3af3c78ce2e4p-11, 0x1.8eec64a5294a5p-68},  // k=46
    {0x1.c4f7c88f08b5ep-11, 0x1.4d45526bca1afp-66},  // k=47
    {0x1.b701d9e1f038ep-11, -0x1.2bb23e09fab8cp-65},  // k=48
    {0x1.a9bfcd93a26fdp-11, 0x1.437ecd445d174p-67},  // k=49
    {0x1.9d2536c99619ap-11, -0x1.fd25b093f5dc8p-70},  // k=50
};

// asin of hi + lo for |hi + lo| <= 1/2.
DoubleDouble seriesAsin(DoubleDouble x) {
    const DoubleDouble u = multiply(x, x);
    double tail = asinCoefficient[asinTerms - 1].hi;
    for (int k = asinTerms - 2; k >= firstPlainTerm; --k) {
        tail = asinCoefficient[k].hi + tail * u.hi;
    }
    DoubleDouble sum{tail, 0.0};
    for (int k = firstPlainTerm - 1; k >= 0; --k) {
        sum = add(asinCoefficient[k], multiply(sum, u));
    }
    return multiply(sum, x);
}

// sqrt z for 0 < z <= 1/4: the rounded root and one Newton correction from the exact residue.
DoubleDouble squareRoot(double z) {
    const double root = std::sqrt(z);
    const DoubleDouble square = twoProduct(root, root);
    const double residue = (z - square.hi) - square.lo;
    return quickTwoSum(root, residue / (2.0 * root));
}


// asin x for |x| in (0, 1] as a double-double; NaN-free inputs only.
DoubleDouble asinOf(double x) {
    const double size = std::fabs(x);
    if (size <= 0.5) {
        return seriesAsin({x, 0.0});
    }
    DoubleDouble result = halfPi;
    if (size < 1.0) {
        // 1 - size is exact for size in [1/2, 1], and so is its half.
        const DoubleDouble inner = seriesAsin(squareRoot((1.0 - size) * 0.5));
        result = subtract(halfPi, multiply(inner, 2.0));
    }
    return x < 0.0 ? negate(result) : result;
}

}  // namespace

double exactAsin(double x) {
    const double size = std::fabs(x);
    if (std::isnan(x)) {
        return x + x;
    }
    if (size > 1.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Below 2^-26, asin x differs from x by less than a quarter of its ulp; zeros keep their sign.
    if (size < 0x1p-26) {
        return x;
    }
    return asinOf(x).hi;
}

float exactAsin(float x) {
    const double wide = x;
    const double size = std::fabs(wide);
    if (std::isnan(x)) {
        return x + x;
    }
    if (size > 1.0) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Below 2^-12 the difference from x is less than a quarter of a float's ulp.
    if (size < 0x1p-12) {
        return x;
    }
    return nearestFloat(asinOf(wide));
}
