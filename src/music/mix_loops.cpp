#include "music/mix_loops.h"

#include <cstring>

#include "music/mix_path.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int fractionBits = 32;
constexpr double fractionScale = 1.0 / 2147483648.0;

// Linear interpolation between the frame under the position and the next one; the fraction's
// top 31 bits are used.
double interpolate(const int16_t* data, int64_t position) {
    const auto frame = static_cast<uint64_t>(position >> fractionBits);
    const double t = static_cast<double>(static_cast<uint32_t>(position) >> 1) * fractionScale;
    const double a = data[frame];
    return a + t * (data[frame + 1] - a);
}

#if defined(__SSE2__)
// Two frames at once: the same arithmetic as interpolate and the scalar sums, in packed doubles.
inline void mixTwo(float* out, const int16_t* data, int64_t p0, int64_t p1, __m128d left,
                   __m128d right) {
    const auto f0 = static_cast<uint64_t>(p0 >> fractionBits);
    const auto f1 = static_cast<uint64_t>(p1 >> fractionBits);
    const __m128d a = _mm_cvtepi32_pd(_mm_setr_epi32(data[f0], data[f1], 0, 0));
    const __m128d b = _mm_cvtepi32_pd(_mm_setr_epi32(data[f0 + 1], data[f1 + 1], 0, 0));
    const __m128i fractions =
        _mm_setr_epi32(static_cast<int>(static_cast<uint32_t>(p0) >> 1),
                       static_cast<int>(static_cast<uint32_t>(p1) >> 1), 0, 0);
    const __m128d t = _mm_mul_pd(_mm_cvtepi32_pd(fractions), _mm_set1_pd(fractionScale));
    const __m128d s = _mm_add_pd(a, _mm_mul_pd(t, _mm_sub_pd(b, a)));
    const __m128d l = _mm_mul_pd(s, left);
    const __m128d r = _mm_mul_pd(s, right);
    const __m128 sums = _mm_loadu_ps(out);
    const __m128d first = _mm_add_pd(_mm_cvtps_pd(sums), _mm_unpacklo_pd(l, r));
    const __m128d second =
        _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(sums, sums)), _mm_unpackhi_pd(l, r));
    _mm_storeu_ps(out, _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second)));
}
#endif

#if defined(__x86_64__)
// The frame under the position and the next one, in one 32-bit load: the first in the low half.
inline int32_t framePair(const int16_t* data, int64_t position) {
    int32_t both;
    std::memcpy(&both, data + (position >> fractionBits), sizeof both);
    return both;
}

// Four frames at once, where the processor has AVX2, with the same arithmetic again. Each
// frame's two neighbouring values come in one 32-bit load. The positions also run in a vector,
// whose fractions become t without a conversion: the fraction's top 31 bits placed below the
// exponent of 1.0 make the double 1 + t exactly, and taking 1.0 away is exact too. The lanes
// hold frames 0, 2, 1, 3, so that each pair of output frames takes its values from within one
// 128-bit lane. Returns the frames done, a multiple of 4.
__attribute__((target("avx2"))) int mixFourAtOnce(float* out, int frames, const int16_t* data,
                                                  int64_t& position, int64_t delta, double left,
                                                  double right) {
    const __m256d gains = _mm256_setr_pd(left, right, left, right);
    const __m256i fractionMask = _mm256_set1_epi64x(0xFFFFFFFEll);
    const __m256i one = _mm256_castpd_si256(_mm256_set1_pd(1.0));
    const __m256d ones = _mm256_set1_pd(1.0);
    int64_t p = position;
    __m256i positions = _mm256_setr_epi64x(p, p + 2 * delta, p + delta, p + 3 * delta);
    const __m256i positionStep = _mm256_set1_epi64x(4 * delta);
    int i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128i pairs =
            _mm_setr_epi32(framePair(data, p), framePair(data, p + 2 * delta),
                           framePair(data, p + delta), framePair(data, p + 3 * delta));
        p += 4 * delta;
        const __m256i tBits =
            _mm256_or_si256(_mm256_slli_epi64(_mm256_and_si256(positions, fractionMask), 20), one);
        positions = _mm256_add_epi64(positions, positionStep);
        const __m256d t = _mm256_sub_pd(_mm256_castsi256_pd(tBits), ones);
        const __m128i low = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
        // d[p + 1] - d[p] fits 32 bits, so its conversion is the double difference exactly.
        const __m128i rise = _mm_sub_epi32(_mm_srai_epi32(pairs, 16), low);
        const __m256d a = _mm256_cvtepi32_pd(low);
        const __m256d s = _mm256_add_pd(a, _mm256_mul_pd(t, _mm256_cvtepi32_pd(rise)));
        const __m256d s01 = _mm256_movedup_pd(s);
        const __m256d s23 = _mm256_permute_pd(s, 0xF);
        const __m256d first =
            _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(out)), _mm256_mul_pd(s01, gains));
        const __m256d second =
            _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(out + 4)), _mm256_mul_pd(s23, gains));
        _mm_storeu_ps(out, _mm256_cvtpd_ps(first));
        _mm_storeu_ps(out + 4, _mm256_cvtpd_ps(second));
        out += 8;
    }
    position = p;
    return i;
}

// GCC 12's AVX-512 intrinsics pass an undefined source to masked builtins with every lane set,
// which its own flow analysis then reports as maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Eight frames at once, where the processor has AVX-512, with the same arithmetic again. The
// lanes hold frames 0, 4, 1, 5, 2, 6, 3, 7, so that duplicating within 128-bit lanes gives the
// values of frames 0 to 3 and of 4 to 7 for the sides in output order. Returns the frames done,
// a multiple of 8.
__attribute__((target("avx512f"))) int mixEightAtOnce(float* out, int frames, const int16_t* data,
                                                      int64_t& position, int64_t delta, double left,
                                                      double right) {
    const __m512d gains = _mm512_setr_pd(left, right, left, right, left, right, left, right);
    const __m512i fractionMask = _mm512_set1_epi64(0xFFFFFFFEll);
    const __m512i one = _mm512_castpd_si512(_mm512_set1_pd(1.0));
    const __m512d ones = _mm512_set1_pd(1.0);
    int64_t p = position;
    __m512i positions = _mm512_setr_epi64(p, p + 4 * delta, p + delta, p + 5 * delta, p + 2 * delta,
                                          p + 6 * delta, p + 3 * delta, p + 7 * delta);
    const __m512i positionStep = _mm512_set1_epi64(8 * delta);
    int i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m256i pairs =
            _mm256_setr_epi32(framePair(data, p), framePair(data, p + 4 * delta),
                              framePair(data, p + delta), framePair(data, p + 5 * delta),
                              framePair(data, p + 2 * delta), framePair(data, p + 6 * delta),
                              framePair(data, p + 3 * delta), framePair(data, p + 7 * delta));
        p += 8 * delta;
        const __m512i tBits =
            _mm512_or_si512(_mm512_slli_epi64(_mm512_and_si512(positions, fractionMask), 20), one);
        positions = _mm512_add_epi64(positions, positionStep);
        const __m512d t = _mm512_sub_pd(_mm512_castsi512_pd(tBits), ones);
        const __m256i low = _mm256_srai_epi32(_mm256_slli_epi32(pairs, 16), 16);
        const __m256i rise = _mm256_sub_epi32(_mm256_srai_epi32(pairs, 16), low);
        const __m512d a = _mm512_cvtepi32_pd(low);
        const __m512d s = _mm512_add_pd(a, _mm512_mul_pd(t, _mm512_cvtepi32_pd(rise)));
        const __m512d s0to3 = _mm512_unpacklo_pd(s, s);
        const __m512d s4to7 = _mm512_unpackhi_pd(s, s);
        const __m512d first =
            _mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(out)), _mm512_mul_pd(s0to3, gains));
        const __m512d second =
            _mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(out + 8)), _mm512_mul_pd(s4to7, gains));
        _mm256_storeu_ps(out, _mm512_cvtpd_ps(first));
        _mm256_storeu_ps(out + 8, _mm512_cvtpd_ps(second));
        out += 16;
    }
    position = p;
    return i;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

}  // namespace

void mixConstant(float* out, int frames, const int16_t* data, int64_t& position, int64_t delta,
                 double left, double right) {
    if (left == 0.0 && right == 0.0) {
        // Adding s * 0 leaves every sum as it is: only the position moves. Voices the channel
        // has left sit here once their ramp down is over.
        position += frames * delta;
        return;
    }
    int64_t p = position;
    int i = 0;
#if defined(__x86_64__)
    const MixPath path = mixPath();
    if (path == MixPath::avx512) {
        i = mixEightAtOnce(out, frames, data, p, delta, left, right);
        out += 2 * i;
    }
    if (path != MixPath::plain) {
        const int done = mixFourAtOnce(out, frames - i, data, p, delta, left, right);
        out += 2 * done;
        i += done;
    }
#endif
#if defined(__SSE2__)
    const __m128d leftGain = _mm_set1_pd(left);
    const __m128d rightGain = _mm_set1_pd(right);
    for (; i + 2 <= frames; i += 2) {
        mixTwo(out, data, p, p + delta, leftGain, rightGain);
        p += 2 * delta;
        out += 4;
    }
#else
    for (; i + 2 <= frames; i += 2) {
        const double s0 = interpolate(data, p);
        const double s1 = interpolate(data, p + delta);
        p += 2 * delta;
        out[0] += s0 * left;
        out[1] += s0 * right;
        out[2] += s1 * left;
        out[3] += s1 * right;
        out += 4;
    }
#endif
    if (i < frames) {
        const double s = interpolate(data, p);
        p += delta;
        out[0] += s * left;
        out[1] += s * right;
    }
    position = p;
}

void mixRamped(float* out, int frames, const int16_t* data, int64_t& position, int64_t delta,
               double& left, double& right, float leftStep, float rightStep) {
    int64_t p = position;
#if defined(__SSE2__)
    // Both sides in one register: the same products, sums and gain steps as below.
    __m128d gains = _mm_setr_pd(left, right);
    const __m128d steps = _mm_setr_pd(leftStep, rightStep);
    for (int i = 0; i < frames; ++i) {
        const __m128d s = _mm_set1_pd(interpolate(data, p));
        p += delta;
        auto* frame = reinterpret_cast<__m128i*>(out + 2 * i);
        const __m128d sums = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(frame)));
        const __m128d result = _mm_add_pd(sums, _mm_mul_pd(s, gains));
        _mm_storel_epi64(frame, _mm_castps_si128(_mm_cvtpd_ps(result)));
        gains = _mm_add_pd(gains, steps);
    }
    left = _mm_cvtsd_f64(gains);
    right = _mm_cvtsd_f64(_mm_unpackhi_pd(gains, gains));
#else
    double l = left;
    double r = right;
    for (int i = 0; i < frames; ++i) {
        const double s = interpolate(data, p);
        p += delta;
        out[2 * i] += s * l;
        out[2 * i + 1] += s * r;
        l += leftStep;
        r += rightStep;
    }
    left = l;
    right = r;
#endif
    position = p;
}
