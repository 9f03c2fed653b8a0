#pragma once

// exp and pow that give the same bits on every system: each aims at the correctly rounded
// double, computed in double-double arithmetic (log and exp series after reduction by ln 2)
// from IEEE +, -, *, / alone. C's special values are kept: pow(x, 0) = 1, pow(1, y) = 1,
// pow of a negative base with a non-integer exponent is NaN, zeros and infinities as in C.
//
// Accuracy: exp's series and reduction leave below 2^-103 relative; pow(x, y) leaves about
// |y log x| * 2^-104 (2^-94 at worst, before the result overflows). A result can round the
// wrong way only when the true value lies that close to half an ulp. Not aimed at: results
// below 2^-960 (subnormal ones round twice) and, in pow with an integer exponent, results
// beyond 2^995, which come from plain double multiplication.
double exactExp(double x);

// x^n from the exact product of n factors (binary powering in double-double), rounded once;
// a negative n divides 1 by x^-n in double-double.
double exactPow(double x, int n);

// x^y as exp(y log x); an integer-valued y with |y| < 2^31 takes exactPow(x, int).
double exactPow(double x, double y);
