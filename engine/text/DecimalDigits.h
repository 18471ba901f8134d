// SPDX-License-Identifier: MIT
#pragma once
// Internal to the text module: a number as decimal digits, the common ground of the
// formatters. value = (negative ? -1 : 1) * 0.d1 d2 d3 ... * 10^scale.

#include <cstdint>
#include <string>

namespace td::text_detail {

struct DecimalDigits {
  bool negative = false;
  std::string digits;  // no leading zeros, no trailing zeros; empty means zero
  int scale = 0;

  bool IsZero() const { return digits.empty(); }
};

DecimalDigits FromUnsigned(uint64_t value);
DecimalDigits FromSigned(int64_t value);
// Shortest round-trip digits of a finite float / double.
DecimalDigits FromFloatShortest(float value);
DecimalDigits FromDoubleShortest(double value);
// A finite double correctly rounded to `significant` digits (1..17).
DecimalDigits FromDouble(double value, int significant);

// Keeps the first `keep` digits, rounding half away from zero on the next digit; keep
// <= 0 may round to zero or up to one unit at the first dropped position. A result of
// zero resets scale to 0 (the sign flag is left for the caller).
void RoundDigits(DecimalDigits& number, int keep);

// General form: fixed notation unless the decimal exponent is below -4 or at least
// `precision`, then "d.dddE+XX" (expChar 'E' or 'e', at least two exponent digits).
// Zero is "0" (or "-0" when keepNegativeZero and negative).
std::string GeneralText(const DecimalDigits& number, int precision, char expChar,
                        bool keepNegativeZero);

}  // namespace td::text_detail
