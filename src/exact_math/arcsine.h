#pragma once

// asin that gives the same bits on every system, aiming at the correctly rounded double:
// its series in double-double arithmetic from IEEE +, -, *, / and sqrt alone, on [-1/2, 1/2]
// directly and beyond through asin x = pi/2 - 2 asin sqrt((1 - x) / 2). The error before the
// one rounding stays below 2^-102 relative on all of [-1, 1]. |x| > 1 gives a positive NaN, a
// NaN argument itself, as glibc answers.
double exactAsin(double x);
// asin of a float, rounded once from the double-double value to the nearest float.
float exactAsin(float x);
