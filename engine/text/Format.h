// SPDX-License-Identifier: MIT
#pragma once
// Composite formatting for the game's own texts: "{0}:{1:00}" with numbers, bools and
// strings. Output never depends on the process locale: "." is the decimal separator
// and "," the group separator.
//
// Items are "{index}", "{index:pattern}" or "{index,alignment[:pattern]}" (alignment
// pads to that width, right-aligned when positive, left-aligned when negative). "{{"
// and "}}" write literal braces. A malformed item, an index without an argument or a pattern that
// does not apply to the argument's type is written out unchanged (text from "{" to "}"
// inclusive); an unclosed "{" writes the rest of the format as it is. Formatting never
// throws.
//
// Patterns for numbers:
//   standard: F/Fn fixed (default 2 decimals), Nn fixed with group separators (default 2),
//     P/Pn percent (value x 100, default 2 decimals, written "n %"), E/En scientific
//     (default 6 decimals, "E+000"), G/Gn general with n significant digits, R general,
//     D/Dn (integers only) zero-padded decimal, X/Xn (integers only) hexadecimal,
//     two's complement for negatives.
//   custom: "0" (digit or zero), "#" (digit if any), "." (decimal point), "," (group
//     separator between digit placeholders; right before the point or at the end it
//     divides by 1000), "%" (x 100), "E0"/"E+0"/"e-0" exponent, '...' or "..." quoted
//     text, "\" escapes one character, ";" separates positive;negative;zero sections,
//     anything else is copied.
// Rounding is half away from zero on a decimal text of the value: the exact digits of
// an integer, the shortest round-trip text of a float, the 15-significant-digit text of
// a double. A result that rounds to zero prints without a minus sign.
// Without a pattern: integers in decimal, bools "True"/"False", floats and doubles in the
// general form (FormatFloatGeneral / FormatDoubleGeneral); strings as they are (patterns
// are ignored for strings and bools).

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/Numbers.h"

namespace td {

// One argument of Format. Holds a view of string arguments, so it lives only as long as
// the call it is passed to.
class FormatArg {
 public:
  enum class Kind { SIGNED, UNSIGNED, FLOAT, DOUBLE, BOOL, CHAR, STRING };

  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
      : bits_(static_cast<int>(sizeof(T) * 8)) {
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::SIGNED;
      signed_ = value;
    } else {
      kind_ = Kind::UNSIGNED;
      unsigned_ = value;
    }
  }
  FormatArg(bool value) : kind_(Kind::BOOL), bool_(value) {}
  FormatArg(char value) : kind_(Kind::CHAR), char_(value) {}
  FormatArg(float value) : kind_(Kind::FLOAT), float_(value) {}
  FormatArg(double value) : kind_(Kind::DOUBLE), double_(value) {}
  // A null pointer formats as empty text.
  FormatArg(const char* value) : kind_(Kind::STRING), string_(value ? value : "") {}
  FormatArg(const std::string& value) : kind_(Kind::STRING), string_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::STRING), string_(value) {}

  Kind kind() const { return kind_; }
  int64_t signedValue() const { return signed_; }
  uint64_t unsignedValue() const { return unsigned_; }
  float floatValue() const { return float_; }
  double doubleValue() const { return double_; }
  bool boolValue() const { return bool_; }
  char charValue() const { return char_; }
  std::string_view stringValue() const { return string_; }
  // Width in bits of the integer type it came from (hex of negatives uses it).
  int bits() const { return bits_; }

 private:
  Kind kind_ = Kind::SIGNED;
  int bits_ = 0;
  int64_t signed_ = 0;
  uint64_t unsigned_ = 0;
  float float_ = 0;
  double double_ = 0;
  bool bool_ = false;
  char char_ = 0;
  std::string_view string_;
};

// Formats with an argument list; Format below builds the list.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatList(format, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatList(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
}

// One value with one pattern (what "{0:pattern}" writes). A pattern that does not apply gives
// false and leaves out untouched.
bool TryFormatValue(const FormatArg& value, std::string_view pattern, std::string& out);
// As TryFormatValue; a pattern that does not apply gives the general text of the value.
std::string FormatValue(const FormatArg& value, std::string_view pattern = {});

}  // namespace td
