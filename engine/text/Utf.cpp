// SPDX-License-Identifier: MIT
#include "engine/text/Utf.h"

#include <cstdint>

namespace td {

namespace {
// Converts between UTF-8 and UTF-16 and checks UTF-8. DecodeOne is the single reader of UTF-8:
// Utf8ToUtf16 and IsValidUtf8 advance by the byte count it returns, which is at least one, so
// their loops end on malformed input too. Both directions write this replacement character where
// the input cannot be decoded.
constexpr char16_t REPLACEMENT = 0xFFFD;

// Decodes one sequence at text[i]. Returns the number of bytes used and sets cp, or
// sets cp to U+FFFD and valid to false for the maximal ill-formed subpart (at least
// one byte).
size_t DecodeOne(std::string_view text, size_t i, uint32_t& cp, bool& valid) {
  valid = false;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    cp = b0;
    valid = true;
    return 1;
  }
  size_t length;
  // Only the second byte has a narrowed range; the lead byte decides it, and later bytes may be
  // anything from 0x80 to 0xBF.
  uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  // Lead bytes 0xC0 and 0xC1 could only encode values below 0x80 in two bytes, so they fall
  // through to the replacement.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // no overlong forms
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    cp = REPLACEMENT;
    return 1;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) {
      cp = REPLACEMENT;
      return k;
    }
    uint8_t b = byte(i + k);
    uint8_t lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) {
      cp = REPLACEMENT;
      // The offending byte is not consumed, since it may start a character of its own: E2 82 41
      // gives one U+FFFD for two bytes, then "A".
      return k;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  valid = true;
  return length;
}
}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp;
    bool valid;
    i += DecodeOne(text, i, cp, valid);
    if (cp >= 0x10000) {
      // Splits the 20 bits left into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // The low surrogate was used with the high one; without this step it would be read again as
      // unpaired.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = REPLACEMENT;  // unpaired surrogate
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp;
    bool valid;
    i += DecodeOne(text, i, cp, valid);
    // The flag is tested rather than cp, because a correctly encoded U+FFFD (EF BF BD) is valid
    // text.
    if (!valid) return false;
  }
  return true;
}

}  // namespace td
