#pragma once

// A value hi + lo held as two doubles with |lo| <= ulp(hi) / 2: about 106 significant bits,
// built from correctly rounded +, -, * and / alone (no fused multiply-add, no long double), so
// every compiler and C library computes the same bits. hi is the double nearest the pair.
// Exact as long as no partial result overflows or falls below about 2^-969, where the split
// in twoProduct loses bits; the callers keep their intermediate values far from both.
struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

// a + b exactly, for |a| >= |b| or a == 0.
inline DoubleDouble quickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly, in any order of magnitude (Knuth).
inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a * b exactly, by Dekker's split of each factor into two 26-bit halves.
inline DoubleDouble twoProduct(double a, double b) {
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double ca = splitter * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = splitter * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline DoubleDouble negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

// Relative error below 2^-105 (the sloppy sum's cancellation loss is avoided).
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    DoubleDouble r = quickTwoSum(s.hi, s.lo + t.hi);
    return quickTwoSum(r.hi, r.lo + t.lo);
}

inline DoubleDouble subtract(DoubleDouble a, DoubleDouble b) { return add(a, negate(b)); }

inline DoubleDouble add(DoubleDouble a, double b) {
    const DoubleDouble s = twoSum(a.hi, b);
    return quickTwoSum(s.hi, s.lo + a.lo);
}

// Relative error below 2^-104.
inline DoubleDouble multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = twoProduct(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DoubleDouble multiply(DoubleDouble a, double b) {
    const DoubleDouble p = twoProduct(a.hi, b);
    return quickTwoSum(p.hi, p.lo + a.lo * b);
}

// Relative error below 2^-103: a first quotient, then one correction from the exact remainder.
inline DoubleDouble divide(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    const DoubleDouble r = subtract(a, multiply(b, q1));
    const double q2 = r.hi / b.hi;
    const DoubleDouble r2 = subtract(r, multiply(b, q2));
    const double q3 = r2.hi / b.hi;
    const DoubleDouble q = quickTwoSum(q1, q2);
    return add(q, q3);
}
