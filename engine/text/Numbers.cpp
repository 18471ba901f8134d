// SPDX-License-Identifier: MIT
#include "engine/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/text/DecimalDigits.h"
#include "engine/text/Strings.h"

namespace td {

// Converts floats and doubles to text and parses text back into numbers, keeping no state between
// calls. The formatters answer NaN and the infinities themselves, then hand the decimal digits of
// the value to GeneralText with the precision that decides its layout. The parsers trim the text,
// take off one plus sign and check the shape of the rest before std::from_chars converts it. The
// caller's variable is written just before a parser returns true, so a failed parse leaves it as
// it was.
std::string FormatFloatGeneral(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  text_detail::DecimalDigits n = text_detail::FromDouble(value, 7);
  return text_detail::GeneralText(n, 7, 'E', false);
}

std::string FormatFloatRoundTrip(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  text_detail::DecimalDigits n = text_detail::FromFloatShortest(value);
  // Seven is the floor, and a longer digit string raises the precision to its own length, so no
  // digit needed to read the same float back is cut.
  int precision = static_cast<int>(n.digits.size()) > 7 ? static_cast<int>(n.digits.size()) : 7;
  return text_detail::GeneralText(n, precision, 'E', true);
}

std::string FormatDoubleGeneral(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  text_detail::DecimalDigits n = text_detail::FromDoubleShortest(value);
  // The floor is 15 here; a double whose shortest text has 17 digits gets precision 17.
  int precision = static_cast<int>(n.digits.size()) > 15 ? static_cast<int>(n.digits.size()) : 15;
  return text_detail::GeneralText(n, precision, 'E', true);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks "[-]digits[.digits][(e|E)[+|-]digits]" (at least one mantissa digit) and tells
// whether a non-zero value is below one (so a range error is an underflow).
bool ScanDecimal(std::string_view t, bool& isZero, bool& belowOne) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  long long firstNonZero = 0;  // decimal position of the first non-zero digit
  bool seenNonZero = false;
  long long position = 0;  // digits before the point so far
  int mantissaDigits = 0;
  while (i < t.size() && IsDigit(t[i])) {
    if (t[i] != '0' && !seenNonZero) {
      seenNonZero = true;
      firstNonZero = position;
    }
    ++position;
    ++mantissaDigits;
    ++i;
  }
  long long integerDigits = position;
  if (i < t.size() && t[i] == '.') {
    ++i;
    long long fraction = 0;
    while (i < t.size() && IsDigit(t[i])) {
      ++fraction;
      if (t[i] != '0' && !seenNonZero) {
        seenNonZero = true;
        // Counts on from the integer digits: in "0.05" the 5 is the second fraction digit, so its
        // position is 1 + 2 - 1 = 2, and the magnitude below becomes 1 - 2 - 1 = -2, which is
        // below one.
        firstNonZero = integerDigits + fraction - 1;
      }
      ++mantissaDigits;
      ++i;
    }
  }
  if (mantissaDigits == 0) return false;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i >= t.size() || !IsDigit(t[i])) return false;
    while (i < t.size() && IsDigit(t[i])) {
      // Stops growing once it reaches 1000000000, so a very long exponent cannot overflow the long
      // long; the remaining digits are still consumed, which the end-of-text check needs.
      if (exponent < 1000000000) exponent = exponent * 10 + (t[i] - '0');
      ++i;
    }
    if (negative) exponent = -exponent;
  }
  if (i != t.size()) return false;
  isZero = !seenNonZero;
  // Value ~ 10^(integerDigits - firstNonZero - 1 + exponent).
  belowOne = seenNonZero && (integerDigits - firstNonZero - 1 + exponent) < 0;
  return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return EqualsIgnoreCaseAscii(a, b);
}

// Handles the named values first, because ScanDecimal refuses letters, and lets from_chars see
// plain decimal text only. That scan also keeps out spellings from_chars would take by itself,
// such as "inf".
template <typename T>
bool ParseFloating(std::string_view text, T& out) {
  std::string_view t = TrimView(text);
  if (t.empty()) return false;
  // from_chars does not accept a leading plus, so it is removed here and remembered, to refuse a
  // second sign as in "+-5".
  bool explicitPlus = t[0] == '+';
  if (explicitPlus) t.remove_prefix(1);
  if (t.empty()) return false;
  if (EqualsIgnoreCase(t, "NaN")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoreCase(t, "Infinity")) {
    out = std::numeric_limits<T>::infinity();
    return true;
  }
  if (!explicitPlus && EqualsIgnoreCase(t, "-Infinity")) {
    out = -std::numeric_limits<T>::infinity();
    return true;
  }
  if (explicitPlus && t[0] == '-') return false;
  bool isZero = false, belowOne = false;
  if (!ScanDecimal(t, isZero, belowOne)) return false;
  T value{};
  auto res = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // from_chars reports too large and too small with the same error and leaves value unset, so
    // the scan decides: "1e400" fails, "1e-400" gives 0 and "-1e-400" gives -0.
    if (!belowOne) return false;  // overflow
    value = t[0] == '-' ? -T(0) : T(0);
  } else if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    return false;
  }
  out = value;
  return true;
}

// The sign checks come before from_chars, which reads the minus itself and reports a number
// outside T as an error: "2147483648" fails for int32_t.
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
  std::string_view t = TrimView(text);
  bool explicitPlus = !t.empty() && t[0] == '+';
  if (explicitPlus) t.remove_prefix(1);
  if (t.empty()) return false;
  bool minus = t[0] == '-';
  if (minus && explicitPlus) return false;
  if (minus ? (t.size() < 2 || !IsDigit(t[1])) : !IsDigit(t[0])) return false;
  T value{};
  auto res = std::from_chars(t.data(), t.data() + t.size(), value, 10);
  // The end pointer must reach the end of the text; for "12a" it stops at the "a" and the parse
  // fails.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool ParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }
bool ParseInt(std::string_view text, int32_t& out) { return ParseInteger(text, out); }
bool ParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

}  // namespace td
