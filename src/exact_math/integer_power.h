#pragma once

// x^n that gives the same bits on every system, aiming at the correctly rounded double: the
// product of the n factors by binary powering in double-double arithmetic from IEEE +, -, *
// and / alone, rounded once; a negative n divides 1 by x^-n in double-double. Each product
// adds below 2^-104 relative, so for |n| < 2^10 the error before the rounding stays below
// 2^-99 and a result can round the wrong way only when the true value lies that close to half
// an ulp. C's special values are kept: x^0 = 1 for every x (NaN too), zeros and infinities as
// in C. Where the plain double product lies beyond 2^995 or below 2^-960, that product is the
// result (overflows, subnormals and zeros included), not the correctly rounded value.
double exactPow(double x, int n);
