// SPDX-License-Identifier: MIT
#include "engine/text/DecimalDigits.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace td::text_detail {

namespace {
void TrimTrailingZeros(DecimalDigits& n) {
  while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
  if (n.digits.empty()) n.scale = 0;
}

// Reads to_chars scientific output ("-1.2345e+07") into digits and scale.
DecimalDigits FromScientific(const char* begin, const char* end) {
  DecimalDigits n;
  const char* p = begin;
  if (p < end && *p == '-') {
    n.negative = true;
    ++p;
  }
  const char* e = static_cast<const char*>(std::memchr(p, 'e', end - p));
  if (!e) e = end;
  for (const char* q = p; q < e; ++q)
    if (*q != '.') n.digits += *q;
  int exponent = 0;
  if (e < end) {
    const char* q = e + 1;
    // std::from_chars accepts a minus sign but not a plus, so the plus is stepped over first.
    if (q < end && *q == '+') ++q;
    std::from_chars(q, end, exponent);
  }
  size_t lead = n.digits.find_first_not_of('0');
  // All zeros means the value is zero; negative stays set, so -0.0 can still be told from 0.0.
  if (lead == std::string::npos) {
    n.digits.clear();
    n.scale = 0;
    return n;
  }
  n.digits.erase(0, lead);
  // The exponent counts from after the first digit, the scale from before it, hence the + 1:
  // "1.2345e+07" gives "12345" with scale 8.
  n.scale = exponent + 1 - static_cast<int>(lead);
  TrimTrailingZeros(n);
  return n;
}
}  // namespace

DecimalDigits FromUnsigned(uint64_t value) {
  DecimalDigits n;
  if (value == 0) return n;
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  n.digits.assign(buf, res.ptr);
  // Must be taken before trimming, while the digit count still equals the number of integer
  // positions.
  n.scale = static_cast<int>(n.digits.size());
  TrimTrailingZeros(n);
  return n;
}

DecimalDigits FromSigned(int64_t value) {
  // Magnitude in unsigned arithmetic: -INT64_MIN does not fit an int64.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  DecimalDigits n = FromUnsigned(magnitude);
  n.negative = value < 0;
  return n;
}

DecimalDigits FromFloatShortest(float value) {
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return FromScientific(buf, res.ptr);
}

DecimalDigits FromDoubleShortest(double value) {
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  return FromScientific(buf, res.ptr);
}

DecimalDigits FromDouble(double value, int significant) {
  if (significant < 1) significant = 1;
  if (significant > 17) significant = 17;
  char buf[64];
  auto res =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
  return FromScientific(buf, res.ptr);
}

// With keep 0 the first digit alone decides: "6" at scale 0 (0.6) becomes "1" at scale 1, which is
// 1.
void RoundDigits(DecimalDigits& n, int keep) {
  std::string& d = n.digits;
  int length = static_cast<int>(d.size());
  if (keep >= length) return;
  if (keep < 0) {
    d.clear();
    n.scale = 0;
    return;
  }
  bool up = d[keep] >= '5';
  d.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d[i] == '9') --i;
    // Every kept digit was a 9, so the carry adds a position: "996" at scale 1 with keep 2 becomes
    // "1" at scale 2, that is 9.96 to 10.
    if (i < 0) {
      d = "1";
      ++n.scale;
    } else {
      ++d[i];
      d.resize(i + 1);
    }
  }
  TrimTrailingZeros(n);
}

std::string GeneralText(const DecimalDigits& n, int precision, char expChar,
                        bool keepNegativeZero) {
  if (n.IsZero()) return (keepNegativeZero && n.negative) ? "-0" : "0";
  std::string out;
  if (n.negative) out += '-';
  int exponent = n.scale - 1;
  int length = static_cast<int>(n.digits.size());
  // The exponent is that of d.ddd notation, one less than scale; 1234 with precision 3 has
  // exponent 3 and prints as 1.234E+03.
  if (exponent < -4 || exponent >= precision) {
    out += n.digits[0];
    if (length > 1) {
      out += '.';
      out.append(n.digits, 1, std::string::npos);
    }
    out += expChar;
    out += exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  if (n.scale <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n.scale), '0');
    out += n.digits;
  } else if (n.scale >= length) {
    out += n.digits;
    out.append(static_cast<size_t>(n.scale - length), '0');
  } else {
    out.append(n.digits, 0, n.scale);
    out += '.';
    out.append(n.digits, n.scale, std::string::npos);
  }
  return out;
}

}  // namespace td::text_detail
