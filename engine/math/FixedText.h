// SPDX-License-Identifier: MIT
#pragma once
// Internal to the maths module: locale-independent fixed-point text for ToString.

#include <string>

namespace td::math_detail {

// value with exactly `decimals` digits after the point, rounded half away from zero
// from the float's shortest round-trip decimal text (0.25f -> "0.3" with one decimal).
// A value that rounds to zero prints without a minus sign; NaN and infinities print
// "NaN", "Infinity", "-Infinity".
std::string FixedText(float value, int decimals);

}  // namespace td::math_detail
