// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/text/Utf.h"

namespace td {
namespace {

// Checks conversion between UTF-8 and UTF-16 in both directions. Well-formed text has to come back
// unchanged, while broken bytes and unpaired surrogates turn into U+FFFD instead of stopping the
// conversion. IsValidUtf8 has to reject the same byte strings that needed a replacement.
TEST(Utf, WellFormedTextRoundTrips) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // A é € 😀 z
  std::u16string wide = Utf8ToUtf16(text);
  // U+1F600 needs a pair: less 0x10000 it is 0xF600, whose upper ten bits give D83D and lower ten
  // DE00.
  EXPECT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00, u'z'}));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));  // U+FFFD itself
  EXPECT_EQ(Utf8ToUtf16(""), u"");
  // The explicit length keeps the zero byte, where a plain literal would end.
  EXPECT_EQ(Utf8ToUtf16(std::string("a\0b", 3)), (std::u16string{u'a', 0, u'b'}));
}

TEST(Utf, IllFormedUtf8BecomesReplacementPerMaximalSubpart) {
  const char16_t R = 0xFFFD;
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  };
  // The count of replacements matters. E2 82 is a correct start of a sequence, so it becomes one;
  // in E0 80 AF the 80 may not follow E0, so each byte gets its own.
  const Case cases[] = {
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
      {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"F5 lead", "\xF5\x80", {R, R}},
      {"stray continuation",
       "a\x80"
       "b",
       {u'a', R, u'b'}},
      {"truncated at end", "x\xE2\x82", {u'x', R}},
      {"truncated before ASCII",
       "\xF0\x9F\x98"
       "A",
       {R, u'A'}},
      {"FF byte", "\xFF", {R}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected) << c.name;
    EXPECT_FALSE(IsValidUtf8(c.bytes)) << c.name;
  }
}

TEST(Utf, UnpairedSurrogatesBecomeReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'A'}), r + "A");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'A', 0xDC00}), "A" + r);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDBFF}), r);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), r + r);  // reversed pair
  // The highest pair there is, U+10FFFF, is still valid.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace td
