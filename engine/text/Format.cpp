// SPDX-License-Identifier: MIT
#include "engine/text/Format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/text/DecimalDigits.h"

namespace td {

using text_detail::DecimalDigits;

namespace {

constexpr int MAX_ALIGNMENT = 10000;  // keeps a stray "{0,999999999}" from eating memory
constexpr int MAX_EXPONENT_DIGITS = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsInteger(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::SIGNED || a.kind() == FormatArg::Kind::UNSIGNED;
}
bool IsFloating(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::FLOAT || a.kind() == FormatArg::Kind::DOUBLE;
}
double FloatingValue(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::FLOAT ? a.floatValue() : a.doubleValue();
}

// The decimal text a numeric pattern rounds from: exact for integers, 7 significant
// digits for floats (their general text), 15 for doubles.
DecimalDigits DigitsOf(const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::SIGNED:
      return text_detail::FromSigned(a.signedValue());
    case FormatArg::Kind::UNSIGNED:
      return text_detail::FromUnsigned(a.unsignedValue());
    case FormatArg::Kind::FLOAT:
      return text_detail::FromDouble(a.floatValue(), 7);
    case FormatArg::Kind::DOUBLE:
      return text_detail::FromDouble(a.doubleValue(), 15);
    default:
      return {};
  }
}

// An empty result means the value is an integer or finite. Callers test this before asking for
// digits, because to_chars writes words such as "inf" that FromScientific would store as digits.
std::optional<std::string> NonFiniteText(const FormatArg& a) {
  if (!IsFloating(a)) return std::nullopt;
  double v = FloatingValue(a);
  if (std::isnan(v)) return std::string("NaN");
  if (std::isinf(v)) return std::string(v > 0 ? "Infinity" : "-Infinity");
  return std::nullopt;
}

// Integer digits of n (at least "0") with optional group separators, then `decimals`
// fraction digits. n must already be rounded to `decimals`.
void AppendFixed(std::string& out, const DecimalDigits& n, int decimals, bool groups) {
  // Positions outside the stored digits read as '0'. That restores trimmed trailing zeros and also
  // the zeros after the point: 0.005 has scale -2, so its first two decimals look up indexes -2
  // and -1.
  auto digitAt = [&](int i) {
    return (i >= 0 && i < static_cast<int>(n.digits.size())) ? n.digits[i] : '0';
  };
  if (n.scale <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < n.scale; ++i) {
      out += digitAt(i);
      // Counts the integer digits still to come; a comma follows when that is a multiple of three,
      // so 1234567 gets one with 6 left and one with 3 left.
      int left = n.scale - 1 - i;
      if (groups && left > 0 && left % 3 == 0) out += ',';
    }
  }
  if (decimals > 0) {
    out += '.';
    for (int i = 0; i < decimals; ++i) out += digitAt(n.scale + i);
  }
}

void AppendSign(std::string& out, const DecimalDigits& n) {
  if (n.negative && !n.IsZero()) out += '-';
}

std::string ExponentText(int exponent, int minDigits, bool alwaysSign) {
  std::string out;
  if (exponent < 0)
    out += '-';
  else if (alwaysSign)
    out += '+';
  // Widened before negation so that the lowest int does not overflow. The sign is not counted in
  // minDigits: 7 with three digits and a forced sign gives +007.
  std::string d = std::to_string(exponent < 0 ? -static_cast<long long>(exponent) : exponent);
  if (static_cast<int>(d.size()) < minDigits) out.append(minDigits - d.size(), '0');
  out += d;
  return out;
}

// ---- standard patterns: a letter and up to two digits ----

bool FormatStandard(const FormatArg& a, char letter, int precision, std::string& out) {
  char kind = UpperAscii(letter);
  bool integer = IsInteger(a);
  if (kind == 'D' || kind == 'X') {
    if (!integer) return false;
    if (kind == 'X') {
      uint64_t bits = a.kind() == FormatArg::Kind::SIGNED ? static_cast<uint64_t>(a.signedValue())
                                                          : a.unsignedValue();
      // Sign extension to 64 bits is cut back to the source width, so an int8_t of -1 gives FF.
      // The 64-bit case skips the mask because shifting a 64-bit value by 64 is undefined.
      if (a.bits() < 64) bits &= (uint64_t{1} << a.bits()) - 1;  // two's complement of the type
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, bits, 16);
      std::string hex(buf, res.ptr);
      for (char& c : hex) c = letter == 'X' ? UpperAscii(c) : c;
      if (precision > static_cast<int>(hex.size())) out.append(precision - hex.size(), '0');
      out += hex;
      return true;
    }
    DecimalDigits n = DigitsOf(a);
    AppendSign(out, n);
    // DigitsOf drops trailing zeros, so 1200 arrives as "12" with scale 4 and gets them back here.
    // Zero has no digits at all and needs its own "0". Padding counts digits only, so -5 with D3
    // is -005.
    std::string digits = n.IsZero() ? std::string("0") : n.digits;
    if (n.scale > static_cast<int>(digits.size()) && !n.IsZero())
      digits.append(static_cast<size_t>(n.scale) - digits.size(), '0');  // trailing zeros
    if (precision > static_cast<int>(digits.size())) out.append(precision - digits.size(), '0');
    out += digits;
    return true;
  }
  if (kind != 'F' && kind != 'N' && kind != 'P' && kind != 'E' && kind != 'G' && kind != 'R')
    return false;
  if (auto text = NonFiniteText(a)) {
    out += *text;
    return true;
  }
  switch (kind) {
    case 'F':
    case 'N':
    case 'P': {
      int decimals = precision < 0 ? 2 : precision;
      DecimalDigits n = DigitsOf(a);
      // Multiplying by 100 is a shift of the scale, with no floating-point error, and must come
      // before rounding: 0.125 becomes 12.5 and P0 then gives 13 %.
      if (kind == 'P' && !n.IsZero()) n.scale += 2;
      // Keeps the integer digits plus the decimals. For 1234.565 with F2 that is 4 + 2 = 6 digits,
      // giving 1234.57; for 0.005 it is -2 + 2 = 0 digits, and the 5 rounds up to 0.01.
      text_detail::RoundDigits(n, n.scale + decimals);
      AppendSign(out, n);
      AppendFixed(out, n, decimals, kind != 'F');
      if (kind == 'P') out += " %";
      return true;
    }
    case 'E': {
      int decimals = precision < 0 ? 6 : precision;
      // A double is read with more than 15 digits only when the pattern asks for them. FromDouble
      // stops at 17, and the loop below fills further decimals with zeros.
      DecimalDigits n = a.kind() == FormatArg::Kind::DOUBLE && decimals + 1 > 15
                            ? text_detail::FromDouble(a.doubleValue(), decimals + 1)
                            : DigitsOf(a);
      text_detail::RoundDigits(n, decimals + 1);
      AppendSign(out, n);
      out += n.IsZero() ? '0' : n.digits[0];
      if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i)
          out += i < static_cast<int>(n.digits.size()) ? n.digits[i] : '0';
      }
      out += letter == 'e' ? 'e' : 'E';
      // Uses the scale left by rounding, so a carry shows up here: 9.99 with E1 rounds to "1" at
      // scale 2 and prints 1.0E+001.
      out += ExponentText(n.IsZero() ? 0 : n.scale - 1, 3, true);
      return true;
    }
    default: {  // G, R
      char expChar = letter == 'g' || letter == 'r' ? 'e' : 'E';
      // R ignores its precision, and G0 behaves like plain G.
      if (kind == 'R' || precision <= 0) {
        if (a.kind() == FormatArg::Kind::FLOAT) {
          out += kind == 'R' ? FormatFloatRoundTrip(a.floatValue()) : FormatFloatGeneral(a.floatValue());
        } else if (a.kind() == FormatArg::Kind::DOUBLE) {
          out += FormatDoubleGeneral(a.doubleValue());
        } else {
          DecimalDigits n = DigitsOf(a);
          // The large precision keeps integers out of exponent form, since a 64-bit value has at
          // most 20 digits.
          out += text_detail::GeneralText(n, 1000, 'E', false);
        }
        // Rewrites every 'E' in out, so it counts on out being empty on entry, as TryFormatValue
        // ensures with its local string.
        if (expChar == 'e')
          for (char& c : out)
            if (c == 'E') c = 'e';
        return true;
      }
      DecimalDigits n;
      if (a.kind() == FormatArg::Kind::DOUBLE)
        n = text_detail::FromDouble(a.doubleValue(), precision <= 15 ? 15 : precision);
      else if (a.kind() == FormatArg::Kind::FLOAT && precision > 7)
        n = text_detail::FromDouble(a.floatValue(), precision);
      else
        n = DigitsOf(a);
      bool negativeZero = a.kind() == FormatArg::Kind::FLOAT || a.kind() == FormatArg::Kind::DOUBLE;
      // The precision is at least 1 here, so rounding cannot turn a nonzero value into zero. The
      // notation is chosen from the rounded number: 999.9 with G3 becomes 1000, whose exponent 3
      // reaches the precision, and prints 1E+03.
      text_detail::RoundDigits(n, precision);
      out += text_detail::GeneralText(n, precision, expChar, negativeZero && n.negative);
      return true;
    }
  }
}

// ---- custom patterns ----

// Splits at unquoted, unescaped ';'.
std::vector<std::string_view> Sections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// What one section asks for, gathered before any output because Emit must know the point position
// and the required zeros from the start. For "#0.0#" digitCount is 4, decimalPos 2, firstZero 1
// and lastZero 3.
struct CustomLayout {
  int digitCount = 0;          // all digit placeholders
  int decimalPos = -1;         // placeholders before the decimal point
  // The starting value lies beyond any real index, so without a '0' Emit finds no mandatory
  // integer digits.
  int firstZero = 0x7FFFFFFF;  // placeholder index of the first '0'
  int lastZero = 0;            // placeholder index after the last '0'
  int scaleAdjust = 0;         // powers of ten from '%' and scaling commas
  bool groups = false;
  bool scientific = false;
};

// Quotes and escapes are skipped here just as Emit skips them; if the two disagreed, the
// placeholder counts would not match what gets written.
CustomLayout Analyse(std::string_view f) {
  CustomLayout L;
  // thousandPos is the placeholder count at the latest run of commas, thousandCount the length of
  // that run. Whether the run groups or divides is known only once the next placeholder or the
  // point is seen.
  int thousandPos = -1, thousandCount = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    switch (c) {
      case '#':
        ++L.digitCount;
        break;
      case '0':
        if (L.firstZero == 0x7FFFFFFF) L.firstZero = L.digitCount;
        ++L.digitCount;
        L.lastZero = L.digitCount;
        break;
      case '.':
        if (L.decimalPos < 0) L.decimalPos = L.digitCount;
        break;
      case ',':
        // Commas before the first placeholder or after the point have no effect.
        if (L.digitCount > 0 && L.decimalPos < 0) {
          if (thousandPos >= 0) {
            if (thousandPos == L.digitCount) {
              ++thousandCount;
              break;
            }
            L.groups = true;
          }
          thousandPos = L.digitCount;
          thousandCount = 1;
        }
        break;
      case '%':
        L.scaleAdjust += 2;
        break;
      case '\'':
      case '"': {
        size_t end = f.find(c, i + 1);
        i = end == std::string_view::npos ? f.size() : end;
        break;
      }
      case '\\':
        ++i;
        break;
      case 'E':
      case 'e':
        if (L.scientific) break;
        // The letter is an exponent only when a zero follows, directly or after a sign; otherwise
        // it is plain text. The zeros are skipped so that they do not count as digit placeholders.
        if ((i + 1 < f.size() && f[i + 1] == '0') ||
            (i + 2 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-') && f[i + 2] == '0')) {
          L.scientific = true;
          ++i;
          if (f[i] == '+' || f[i] == '-') ++i;
          while (i + 1 < f.size() && f[i + 1] == '0') ++i;
        }
        break;
      default:
        break;
    }
  }
  if (L.decimalPos < 0) L.decimalPos = L.digitCount;
  if (thousandPos >= 0) {
    // A run touching the point divides by 1000 per comma, while an earlier run asks for grouping.
    // "#,##0,.0" does both: 1234567 is scaled to 1234.567 and prints 1,234.6.
    if (thousandPos == L.decimalPos)
      L.scaleAdjust -= thousandCount * 3;
    else
      L.groups = true;
  }
  return L;
}

// Writes n (already sign-stripped by the caller's section choice) through format f.
void Emit(std::string_view f, const CustomLayout& L, const DecimalDigits& n, std::string& out) {
  int digPos, adjust;
  if (L.scientific) {
    digPos = L.decimalPos;
    adjust = 0;
  } else {
    digPos = n.scale > L.decimalPos ? n.scale : L.decimalPos;
    adjust = n.scale - L.decimalPos;
  }
  // Relative to the decimal point: mandatory integer positions and fraction positions.
  int firstDigit = L.firstZero < L.decimalPos ? L.decimalPos - L.firstZero : 0;
  // Zero or negative: -2 means two fraction digits must appear even when the number has run out.
  int lastDigit = L.lastZero > L.decimalPos ? L.decimalPos - L.lastZero : 0;
  size_t cur = 0;  // next digit of n
  // Returns a zero byte, not the character '0', once the digits are used up, so callers can tell
  // the end from a real zero digit.
  auto nextDigit = [&]() -> char { return cur < n.digits.size() ? n.digits[cur] : 0; };
  auto groupAfter = [&]() {
    // Reads digPos before it is lowered, so it has to run ahead of the decrement: a digit written
    // at position 4 has three after it and gets a comma.
    if (L.groups && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
  };
  bool decimalWritten = false;
  bool exponentWritten = false;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    // The point is included for patterns without integer placeholders: 12.5 through ".00" writes
    // 12 here and ends as 12.50.
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      // More integer digits than placeholders: they all go at the first placeholder.
      while (adjust > 0) {
        char d = nextDigit();
        out += d ? d : '0';
        if (d) ++cur;
        groupAfter();
        --digPos;
        --adjust;
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char ch;
        // The number starts further right than this placeholder. A zero appears from the first '0'
        // of the pattern onward, and after the point in all cases, since 0.05 through ".##" needs
        // its leading zero.
        if (adjust < 0) {
          ++adjust;
          ch = digPos <= firstDigit ? '0' : 0;
        } else {
          char d = nextDigit();
          if (d) {
            ch = d;
            ++cur;
          } else {
            // The digits have run out, so zeros continue up to the pattern's last '0' and later
            // '#' placeholders write nothing.
            ch = digPos > lastDigit ? '0' : 0;
          }
        }
        if (ch) {
          out += ch;
          groupAfter();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point appears only if something will follow it, so 3 through "0.##" prints as 3.
        if (lastDigit < 0 || (L.decimalPos < L.digitCount && nextDigit())) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '%':
        out += '%';
        break;
      case '\'':
      case '"': {
        size_t end = f.find(c, i + 1);
        if (end == std::string_view::npos) end = f.size();
        out.append(f.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      case '\\':
        if (i + 1 < f.size()) out += f[++i];
        break;
      case 'E':
      case 'e': {
        if (!L.scientific || exponentWritten) {
          out += c;
          // Copy what would otherwise read as an exponent literally.
          if (i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) out += f[++i];
          while (i + 1 < f.size() && f[i + 1] == '0') out += f[++i];
          break;
        }
        bool alwaysSign = false;
        size_t j = i + 1;
        if (j < f.size() && f[j] == '0') {
        } else if (j + 1 < f.size() && f[j] == '+' && f[j + 1] == '0') {
          alwaysSign = true;
          ++j;
        } else if (j + 1 < f.size() && f[j] == '-' && f[j + 1] == '0') {
          ++j;
        } else {
          // Written as text, and exponentWritten stays false so that a later letter can still
          // supply the exponent.
          out += c;
          break;
        }
        int zeros = 0;
        while (j < f.size() && f[j] == '0') {
          ++zeros;
          ++j;
        }
        if (zeros > MAX_EXPONENT_DIGITS) zeros = MAX_EXPONENT_DIGITS;
        // The placeholders before the point take that many digits off the exponent: 12345 through
        // "0.00E+00" has scale 5 and decimalPos 1, which gives 1.23E+04.
        int exponent = n.IsZero() ? 0 : n.scale - L.decimalPos;
        out += c;
        out += ExponentText(exponent, zeros, alwaysSign);
        exponentWritten = true;
        // Stops on the last zero so that the loop's own increment moves past it.
        i = j - 1;
        break;
      }
      default:
        out += c;
        break;
    }
  }
}

void FormatCustom(const FormatArg& a, std::string_view pattern, std::string& out) {
  if (auto text = NonFiniteText(a)) {
    out += *text;
    return;
  }
  std::vector<std::string_view> sections = Sections(pattern);
  DecimalDigits original = DigitsOf(a);
  // Starts from the unrounded original on each call, because each section can have its own scaling
  // and number of decimals. Scaling comes before rounding, so 0.125 through "0%" gives 13%.
  auto prepare = [&](std::string_view section, CustomLayout& layout) {
    layout = Analyse(section);
    DecimalDigits n = original;
    if (!n.IsZero()) n.scale += layout.scaleAdjust;
    // Scientific layouts keep one digit per placeholder whatever the size of the number; the
    // others keep all integer digits plus the fraction placeholders.
    if (layout.scientific)
      text_detail::RoundDigits(n, layout.digitCount);
    else
      text_detail::RoundDigits(n, n.scale + layout.digitCount - layout.decimalPos);
    return n;
  };
  size_t which = 0;
  // A missing or empty negative section falls back to the first one, where the minus is added. So
  // -5 through "0;(0)" gives (5), but through "0" it gives -5.
  if (original.negative && !original.IsZero() && sections.size() >= 2 && !sections[1].empty())
    which = 1;
  if (original.IsZero() && sections.size() >= 3 && !sections[2].empty()) which = 2;
  CustomLayout layout;
  DecimalDigits n = prepare(sections[which], layout);
  // A nonzero value can round to zero in its own section. With "0.00;(0.00);none", -0.001 first
  // picks the negative section, then moves to the third and is prepared again for it.
  if (n.IsZero() && which != 2 && sections.size() >= 3 && !sections[2].empty()) {
    which = 2;
    n = prepare(sections[2], layout);
  }
  // The negative section writes its own sign; the first section writes '-'.
  if (which == 0) AppendSign(out, n);
  Emit(sections[which], layout, n, out);
}

// Standard pattern: one ASCII letter and at most two digits.
bool ParseStandard(std::string_view pattern, char& letter, int& precision) {
  if (pattern.empty() || pattern.size() > 3 || !IsAsciiLetter(pattern[0])) return false;
  precision = -1;
  if (pattern.size() > 1) {
    precision = 0;
    for (size_t i = 1; i < pattern.size(); ++i) {
      if (!IsDigit(pattern[i])) return false;
      precision = precision * 10 + (pattern[i] - '0');
    }
  }
  letter = pattern[0];
  return true;
}

void AppendGeneral(const FormatArg& a, std::string& out) {
  switch (a.kind()) {
    case FormatArg::Kind::SIGNED:
      out += std::to_string(a.signedValue());
      break;
    case FormatArg::Kind::UNSIGNED:
      out += std::to_string(a.unsignedValue());
      break;
    case FormatArg::Kind::FLOAT:
      out += FormatFloatGeneral(a.floatValue());
      break;
    case FormatArg::Kind::DOUBLE:
      out += FormatDoubleGeneral(a.doubleValue());
      break;
    case FormatArg::Kind::BOOL:
      out += a.boolValue() ? "True" : "False";
      break;
    case FormatArg::Kind::CHAR:
      out += a.charValue();
      break;
    case FormatArg::Kind::STRING:
      out += a.stringValue();
      break;
  }
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once and alignment pads by characters rather than bytes.
size_t CodePoints(std::string_view s) {
  size_t count = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Parses the inside of "{...}": index[,alignment][:pattern]. Spaces are allowed around the
// index and the alignment.
bool ParseItem(std::string_view item, size_t& index, int& alignment, std::string_view& pattern) {
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < item.size() && item[i] == ' ') ++i;
  };
  skipSpaces();
  if (i >= item.size() || !IsDigit(item[i])) return false;
  index = 0;
  while (i < item.size() && IsDigit(item[i])) {
    index = index * 10 + static_cast<size_t>(item[i] - '0');
    // Checked after each digit so that a long run cannot overflow; the caller compares the index
    // with the argument count.
    if (index > 1000000) return false;
    ++i;
  }
  skipSpaces();
  alignment = 0;
  if (i < item.size() && item[i] == ',') {
    ++i;
    skipSpaces();
    bool negative = false;
    if (i < item.size() && item[i] == '-') {
      negative = true;
      ++i;
    }
    if (i >= item.size() || !IsDigit(item[i])) return false;
    int value = 0;
    while (i < item.size() && IsDigit(item[i])) {
      value = value * 10 + (item[i] - '0');
      // Checked per digit as well, which keeps both value and its negation within int.
      if (value > MAX_ALIGNMENT) return false;
      ++i;
    }
    alignment = negative ? -value : value;
    skipSpaces();
  }
  pattern = {};
  if (i < item.size()) {
    if (item[i] != ':') return false;
    // Taken as it stands, spaces included. "{0:}" leaves an empty pattern, the same as having
    // none.
    pattern = item.substr(i + 1);
  }
  return true;
}

}  // namespace

bool TryFormatValue(const FormatArg& a, std::string_view pattern, std::string& out) {
  // Text is built locally and appended only on success, which keeps out unchanged when the pattern
  // does not apply.
  std::string text;
  if (pattern.empty() || a.kind() == FormatArg::Kind::BOOL || a.kind() == FormatArg::Kind::CHAR ||
      a.kind() == FormatArg::Kind::STRING) {
    AppendGeneral(a, text);
  } else {
    char letter;
    int precision;
    if (ParseStandard(pattern, letter, precision)) {
      // A letter with no meaning for this type fails here and is not retried as a custom pattern.
      if (!FormatStandard(a, letter, precision, text)) return false;
    } else {
      FormatCustom(a, pattern, text);
    }
  }
  out += text;
  return true;
}

std::string FormatValue(const FormatArg& value, std::string_view pattern) {
  std::string out;
  if (!TryFormatValue(value, pattern, out)) AppendGeneral(value, out);
  return out;
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}') {
      // "}}" is one literal brace; a lone one is kept as written.
      out += '}';
      i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      size_t next = format.find_first_of("{}", i);
      if (next == std::string_view::npos) next = format.size();
      out.append(format.substr(i, next - i));
      i = next;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // The first closing brace ends the item, even inside quotes, so a pattern cannot contain one.
    size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    size_t reopen = format.find('{', i + 1);
    // With no further opening brace reopen is npos, which is larger than close, so the item goes
    // on to be parsed.
    if (reopen < close) {
      // "{a{0}": the first brace cannot start an item; keep it and go on from the next.
      out.append(format.substr(i, reopen - i));
      i = reopen;
      continue;
    }
    std::string_view whole = format.substr(i, close - i + 1);
    std::string_view inside = format.substr(i + 1, close - i - 1);
    // Moved past the item before parsing, so success and failure both carry on after the closing
    // brace.
    i = close + 1;
    size_t index;
    int alignment;
    std::string_view pattern;
    std::string text;
    if (!ParseItem(inside, index, alignment, pattern) || index >= args.size() ||
        !TryFormatValue(args[index], pattern, text)) {
      out.append(whole);
      continue;
    }
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    size_t length = CodePoints(text);
    if (alignment > 0 && length < width) out.append(width - length, ' ');
    out += text;
    if (alignment < 0 && length < width) out.append(width - length, ' ');
  }
  return out;
}

}  // namespace td
