#pragma once

#include "exact_math/double_double.h"

// 1/n! for n = 0 .. 30, the Taylor coefficients of sin and cos.
inline constexpr int inverseFactorialCount = 31;
extern const DoubleDouble inverseFactorial[inverseFactorialCount];
