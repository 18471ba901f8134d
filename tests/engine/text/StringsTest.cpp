// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/text/Strings.h"

namespace td {
namespace {

using Parts = std::vector<std::string>;

// Split returns one field more than there are separators, so "" gives a single empty field, not an
// empty list.
TEST(Strings, SplitKeepsEmptyFieldsAndJoinUndoesIt) {
  struct Case {
    const char* text;
    Parts parts;
  };
  const Case cases[] = {
      {"a,b,c", {"a", "b", "c"}}, {"a,,b", {"a", "", "b"}}, {",a,", {"", "a", ""}}, {"", {""}},
      {"solo", {"solo"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.text, ','), c.parts) << c.text;
    EXPECT_EQ(Join(c.parts, ","), c.text);
  }
  // An empty list also joins to "", the same text as a list with one empty field, so splitting the
  // result does not bring it back.
  EXPECT_EQ(Join({}, ", "), "");
  EXPECT_EQ(Join({"x", "y"}, " - "), "x - y");
}

TEST(Strings, CaseTrimAndAffixesAreAsciiOnly) {
  // The two bytes of the accented capital pass through unchanged; only A to Z are mapped.
  EXPECT_EQ(ToLowerAscii("MiXeD 123 \xC3\x89"), "mixed 123 \xC3\x89");
  EXPECT_EQ(ToUpperAscii("car_01"), "CAR_01");
  EXPECT_EQ(Trim(" \t\r\n value \v\f"), "value");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimStart("  a "), "a ");
  EXPECT_EQ(TrimEnd("  a "), "  a");
  EXPECT_EQ(Trim("\xC2\xA0x"), "\xC2\xA0x");  // non-ASCII space is content
  EXPECT_TRUE(StartsWith("mission_1", "mission_"));
  EXPECT_FALSE(StartsWith("mi", "mission"));
  EXPECT_TRUE(EndsWith("car.png", ".png"));
  EXPECT_TRUE(EndsWith("x", ""));
  EXPECT_FALSE(EndsWith("png", ".png"));
  EXPECT_TRUE(EqualsIgnoreCaseAscii("Road", "rOAD"));
  EXPECT_FALSE(EqualsIgnoreCaseAscii("Road", "Roads"));
  EXPECT_TRUE(Contains("abc", "bc"));
  // Matches are taken from the left and do not overlap: the first two letters become b and the
  // third is left over.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
  // An empty search text would match at every position, so it replaces nothing.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

// A peer's text in a log line: one line, short, whatever it holds.
TEST(Strings, QuotedForLogCutsAndHidesControlCharacters) {
  EXPECT_EQ(QuotedForLog("car"), "\"car\"");
  // Each control character becomes one question mark. The printable rest of the escape sequence,
  // "[2J", stays, but has no effect without the escape byte.
  EXPECT_EQ(QuotedForLog("a\nb\x1b[2Jc\x7f"), "\"a?b?[2Jc?\"");
  // The limit applies to the content; the quotes and dots come on top.
  EXPECT_EQ(QuotedForLog(std::string(500000, 'x')), "\"" + std::string(LOG_TEXT_LIMIT, 'x') + "...\"");
  EXPECT_EQ(QuotedForLog("abcdef", 3), "\"abc...\"");
}

}  // namespace
}  // namespace td
