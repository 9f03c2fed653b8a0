#pragma once

#include "exact_math/double_double.h"

// The float nearest hi + lo (ties to even). Rounding hi alone would round twice: hi may sit
// exactly halfway between two floats while lo says which of them is nearer. For values in
// the float's normal range.
float nearestFloat(DoubleDouble value);
