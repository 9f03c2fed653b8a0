#pragma once

// sin and cos that give the same bits on every system: each aims at the correctly rounded
// double (the one nearest the true value), computed in double-double arithmetic from IEEE
// +, -, *, / alone.
//
// Range: |x| < 2^51. The reduction by pi/2 (four-part Cody-Waite, exact products) leaves an
// absolute error below 2^-105, and the series below 2^-104 relative, so a result can round the
// wrong way only when the true value lies within about 2^-100 of half an ulp. Beyond 2^51,
// a positive NaN; an infinity gives the processor's default NaN and a NaN itself, as glibc
// answers; tiny arguments give x (sin) and 1 (cos) as the true values round.
double exactSin(double x);
double exactCos(double x);
