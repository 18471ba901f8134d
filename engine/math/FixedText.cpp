// SPDX-License-Identifier: MIT
#include "engine/math/FixedText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace td::math_detail {

// Formats a float by editing its decimal digits as text, so that rounding acts on the shortest
// round-trip digits and not on the binary value. The number is split into a digit string and a
// decimal point position, rounded in place, then written out with zeros wherever no digit exists.
std::string FixedText(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string text(buf, res.ptr);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  size_t e = text.find('e');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // value = 0.digits * 10^point
  int point = exponent + 1;
  if (digits == "0") {
    digits.clear();
    point = 0;
  }
  // For 9.996 with two decimals, digits is "9996" and point is 1, so three digits are kept.
  int keep = point + decimals;  // digits kept
  // Even the first digit lies beyond the rounding position, so the result is zero.
  if (keep < 0) {
    digits.clear();
    point = 0;
  } else if (keep < static_cast<int>(digits.size())) {
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      // Carry through trailing nines. If none stops it, a leading 1 is added and point moves:
      // "999" becomes "1000" with point 2, printed as "10.00". With keep 0 the same path turns
      // 0.006 into "0.01".
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  while (!digits.empty() && digits.back() == '0' && static_cast<int>(digits.size()) > point)
    digits.pop_back();
  // Checked after rounding, so a small negative that rounds away loses its sign; an empty digit
  // string counts as zero too.
  bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (negative && !zero) out += '-';
  // Positions outside the string read as '0', which supplies both leading zeros of small fractions
  // and trailing padding.
  auto digitAt = [&](int i) {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
  };
  if (point <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < point; ++i) out += digitAt(i);
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += digitAt(point + i);
  }
  return out;
}

}  // namespace td::math_detail
