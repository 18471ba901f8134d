// SPDX-License-Identifier: MIT
#pragma once
// Locale-independent number text: the general form of floats and doubles, the
// round-trip form of floats, and strict parsers for stored values and settings.

#include <cstdint>
#include <string>
#include <string_view>

namespace td {

// The general form of a float: rounded (half away from zero) to 7 significant digits,
// trailing zeros dropped; exponent form ("1E-05", "1.234568E+07") when the decimal
// exponent is below -4 or at least 7: 0.35f -> "0.35", 1/3f -> "0.3333333",
// 12345678f -> "1.234568E+07". Negative zero is "0"; "NaN", "Infinity", "-Infinity".
// Shown text and stored tuning values use it; it does not always read back to the same
// float.
std::string FormatFloatGeneral(float value);
// Shortest text that reads back as the same float (at most 9 significant digits), in the
// same layout but with exponent form from the larger of 7 and the digit count
// (12345678f -> "12345678"); negative zero is "-0". The "R" pattern and exact dumps.
std::string FormatFloatRoundTrip(float value);
// The same for doubles: up to 17 digits, exponent form from the larger of 15 and the
// digit count (1e15 -> "1E+15").
std::string FormatDoubleGeneral(double value);

// Parsers: the whole text must be a number, optionally surrounded by ASCII spaces/tabs/
// line breaks; one leading "+" or "-"; decimal digits with an optional "." and exponent.
// "NaN", "Infinity" and "-Infinity" (what the formatters write) are accepted for floats.
// Overflow (a finite value too large for the type) fails; a value too small to
// represent reads as zero. On failure out is left untouched and the result is false.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, int32_t& out);
bool ParseInt64(std::string_view text, int64_t& out);

}  // namespace td
