// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/Format.h"

namespace td {
namespace {

// Pins the exact text that Format writes for items made of an index, an optional width and an
// optional pattern. Each row of a table holds a name, a call to run and the text it has to give,
// and RunTable runs the rows in order. A mismatch is reported with the row's name and the rows
// after it still run. The last two tests work without a table: one changes the process locale
// around its calls, the other calls FormatValue and TryFormatValue directly.
struct FormatCase {
  const char* name;
  // A callable lets rows with different argument types and counts share one table; Format runs
  // only when RunTable reaches the row.
  std::function<std::string()> run;
  const char* expected;
};

void RunTable(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

// A null C string is written as empty text, and a pattern has no effect on strings and bools.
// Arguments may be used twice and in any order: "{2}-{0}-{1}-{0}" with 1, 2, 3 gives "3-1-2-1".
TEST(Format, GeneralFormOfEachArgumentType) {
  RunTable({
      {"int", [] { return Format("{0}", 42); }, "42"},
      {"negative int", [] { return Format("{0}", -7); }, "-7"},
      {"int64 min", [] { return Format("{0}", std::numeric_limits<int64_t>::min()); },
       "-9223372036854775808"},
      {"unsigned", [] { return Format("{0}", 4000000000u); }, "4000000000"},
      {"uint64 max", [] { return Format("{0}", std::numeric_limits<uint64_t>::max()); },
       "18446744073709551615"},
      {"true", [] { return Format("{0}", true); }, "True"},
      {"false", [] { return Format("{0}", false); }, "False"},
      {"const char*", [] { return Format("<{0}>", "abc"); }, "<abc>"},
      {"null const char*", [] { return Format("<{0}>", static_cast<const char*>(nullptr)); }, "<>"},
      {"std::string", [] { return Format("{0}!", std::string("car")); }, "car!"},
      {"string_view", [] { return Format("{0}", std::string_view("road")); }, "road"},
      {"char", [] { return Format("{0}{0}", 'x'); }, "xx"},
      {"pattern ignored for strings", [] { return Format("{0:0.00}", "text"); }, "text"},
      {"pattern ignored for bools", [] { return Format("{0:D5}", true); }, "True"},
      {"several in any order", [] { return Format("{2}-{0}-{1}-{0}", 1, 2, 3); }, "3-1-2-1"},
      {"no items", [] { return Format("plain"); }, "plain"},
  });
}

// A float is rounded to seven significant digits, so 12345678 becomes 1.234568E+07. Fixed notation
// holds from 0.0001 up to 1234567, while 1e-5 and 1e7 switch to an exponent. A double keeps as
// many digits as it needs to read back, and changes notation later: 123456789012345 stays fixed,
// 1e15 does not.
TEST(Format, FloatsWithoutPatternUseSevenDigitsAndDoublesTheirShortestText) {
  // One third as a float shows the three precisions side by side: 0.3333333 without a pattern,
  // 0.33333334 with R, 0.333333343 with G9. Negative zero drops its sign here, but negative
  // infinity keeps it.
  RunTable({
      {"0.35f", [] { return Format("{0}", 0.35f); }, "0.35"},
      {"1.0f", [] { return Format("{0}", 1.0f); }, "1"},
      {"100f", [] { return Format("{0}", 100.0f); }, "100"},
      {"0.1f", [] { return Format("{0}", 0.1f); }, "0.1"},
      {"1e-5f", [] { return Format("{0}", 1e-5f); }, "1E-05"},
      {"0.0001f stays fixed", [] { return Format("{0}", 0.0001f); }, "0.0001"},
      {"1e7f", [] { return Format("{0}", 1e7f); }, "1E+07"},
      {"1234567f stays fixed", [] { return Format("{0}", 1234567.0f); }, "1234567"},
      {"12345678f to seven digits", [] { return Format("{0}", 12345678.0f); }, "1.234568E+07"},
      {"third", [] { return Format("{0}", 1.0f / 3.0f); }, "0.3333333"},
      {"0.12345678f", [] { return Format("{0}", 0.12345678f); }, "0.1234568"},
      {"100/3f", [] { return Format("{0}", 100.0f / 3.0f); }, "33.33333"},
      {"ad countdown", [] { return Format("Time to show ad is {0}", 1.0f / 3.0f); }, "Time to show ad is 0.3333333"},
      {"R keeps the round trip", [] { return Format("{0:R}", 1.0f / 3.0f); }, "0.33333334"},
      {"G9 on a float", [] { return Format("{0:G9}", 1.0f / 3.0f); }, "0.333333343"},
      {"1.5e10f", [] { return Format("{0}", 1.5e10f); }, "1.5E+10"},
      {"-2.5e-7f", [] { return Format("{0}", -2.5e-7f); }, "-2.5E-07"},
      {"negative zero", [] { return Format("{0}", -0.0f); }, "0"},
      {"float max", [] { return Format("{0}", std::numeric_limits<float>::max()); },
       "3.402823E+38"},
      {"rpm", [] { return Format("{0} rpm", 3000.5f); }, "3000.5 rpm"},
      {"NaN", [] { return Format("{0}", std::nanf("")); }, "NaN"},
      {"infinity", [] { return Format("{0}", -std::numeric_limits<float>::infinity()); },
       "-Infinity"},
      {"double third", [] { return Format("{0}", 1.0 / 3.0); }, "0.3333333333333333"},
      {"double 0.1+0.2", [] { return Format("{0}", 0.1 + 0.2); }, "0.30000000000000004"},
      {"double 1e15", [] { return Format("{0}", 1e15); }, "1E+15"},
      {"double 15 digits", [] { return Format("{0}", 123456789012345.0); }, "123456789012345"},
      {"double 1e-5", [] { return Format("{0}", 1e-5); }, "1E-05"},
  });
}

// Rounding works on decimal digits, not on the binary value. A float is first taken to seven
// significant digits and a double to 15, and only then cut to the pattern. So 1.2499999f becomes
// 1.250000 and then 1.3, and 2.675, whose stored value is slightly below that, still gives 2.68. A
// result that rounds to zero loses its minus sign.
TEST(Format, CustomNumericPatternsRoundHalfAwayFromZero) {
  // A 0 placeholder pads with zeros and a # writes nothing for a missing digit, so "#.#" turns 0.0
  // into empty text. A comma between placeholders groups thousands, while each one after the last
  // placeholder divides by 1000: "0,," takes 1234567890 to 1234.56789, written 1235. A percent
  // sign multiplies by 100. The section after a semicolon is picked by the rounded value, so -0.01
  // under "0.0" counts as zero and takes the third one, "none".
  RunTable({
      {"clock", [] { return Format("{0}:{1:00}", 3, 5); }, "3:05"},
      {"hours", [] { return Format("{0:00}:{1:00}:{2:00}", 1, 2, 3); }, "01:02:03"},
      {"wide value keeps its digits", [] { return Format("{0:00}", 123); }, "123"},
      {"km", [] { return Format("{0:0.0}km", 1.25); }, "1.3km"},
      {"negative half", [] { return Format("{0:0.0}", -1.25); }, "-1.3"},
      {"2.5 to integer", [] { return Format("{0:0}", 2.5); }, "3"},
      {"float from its short text", [] { return Format("{0:0.0}", 0.15f); }, "0.2"},
      {"float from its seven digits", [] { return Format("{0:0.0}km", 1.2499999f); }, "1.3km"},
      {"double from 15 digits", [] { return Format("{0:0.00}", 2.675); }, "2.68"},
      {"double 1.005", [] { return Format("{0:0.00}", 1.005); }, "1.01"},
      {"rounds to zero loses sign", [] { return Format("{0:0.0}", -0.01); }, "0.0"},
      {"negative zero loses sign", [] { return Format("{0:0.0}", -0.0f); }, "0.0"},
      {"000", [] { return Format("{0:000}", 7); }, "007"},
      {"negative 000", [] { return Format("{0:000}", -7); }, "-007"},
      {"0.00", [] { return Format("{0:0.00}", 3.14159); }, "3.14"},
      {"0.00 pads", [] { return Format("{0:0.00}", 3); }, "3.00"},
      {"#.# drops point", [] { return Format("{0:#.#}", 1.0); }, "1"},
      {"#.# of zero is empty", [] { return Format("[{0:#.#}]", 0.0); }, "[]"},
      {"#.# fraction only", [] { return Format("{0:#.#}", 0.5); }, ".5"},
      {"#.# rounds", [] { return Format("{0:#.#}", 1.25f); }, "1.3"},
      {"0.## trims", [] { return Format("{0:0.##}", 1.5); }, "1.5"},
      {"0.## integer", [] { return Format("{0:0.##}", 2.0f); }, "2"},
      {"0.## rounds up carry", [] { return Format("{0:0.##}", 9.999); }, "10"},
      {"groups", [] { return Format("{0:#,##0}", 1234567); }, "1,234,567"},
      {"groups small", [] { return Format("{0:#,##0}", 12); }, "12"},
      {"groups negative int64 min",
       [] { return Format("{0:#,##0}", std::numeric_limits<int64_t>::min()); },
       "-9,223,372,036,854,775,808"},
      {"groups with decimals", [] { return Format("{0:#,##0.00}", 1234.5f); }, "1,234.50"},
      {"scaling comma", [] { return Format("{0:0,,}M", 1234567890); }, "1235M"},
      {"percent", [] { return Format("{0:0%}", 0.256); }, "26%"},
      {"zoom", [] { return Format("{0:0.0}x", 5.0f); }, "5.0x"},
      {"quoted text", [] { return Format("{0:0' m'}", 5); }, "5 m"},
      {"escaped placeholder", [] { return Format("{0:0\\#}", 5); }, "5#"},
      {"literal letters", [] { return Format("{0:0 km}", 12); }, "12 km"},
      {"exponent", [] { return Format("{0:0.0E+00}", 12345); }, "1.2E+04"},
      {"negative exponent", [] { return Format("{0:0.00e0}", 0.000123); }, "1.23e-4"},
      {"sections negative", [] { return Format("{0:0;(0)}", -5); }, "(5)"},
      {"sections zero", [] { return Format("{0:0;(0);zero}", 0); }, "zero"},
      {"sections rounded zero", [] { return Format("{0:0.0;-0.0;none}", -0.01); }, "none"},
      {"large float", [] { return Format("{0:0}", 1e30f); }, "1000000000000000000000000000000"},
      {"NaN", [] { return Format("{0:0.0}", std::nan("")); }, "NaN"},
  });
}

// The number after the letter means decimals for F, N, P and E, a minimum count of digits for D
// and X, and significant digits for G. Left out, it is two for F, N and P and six for E. The sign
// is not part of the digit count, so -5 with D3 is "-005".
TEST(Format, StandardNumericPatterns) {
  // G3 turns 12345 into 1.23E+04 because three digits cannot reach the units place. X writes a
  // negative number in two's complement at the width of its own type: eight digits for int -1,
  // sixteen for int64 -2. The case of the letter carries over to the hex digits and to the
  // exponent mark.
  RunTable({
      {"F default", [] { return Format("{0:F}", 1.5); }, "1.50"},
      {"F1", [] { return Format("{0:F1}", 1.25f); }, "1.3"},
      {"F0", [] { return Format("{0:F0}", 2.5); }, "3"},
      {"f3 int", [] { return Format("{0:f3}", 7); }, "7.000"},
      {"F2 negative to zero", [] { return Format("{0:F2}", -0.001); }, "0.00"},
      {"D3", [] { return Format("{0:D3}", 5); }, "005"},
      {"D3 negative", [] { return Format("{0:D3}", -5); }, "-005"},
      {"D", [] { return Format("{0:D}", 12345); }, "12345"},
      {"D6 keeps trailing zeros", [] { return Format("{0:D6}", 1200); }, "001200"},
      {"N int with zeros", [] { return Format("{0:N}", 1000000); }, "1,000,000.00"},
      {"N", [] { return Format("{0:N}", 1234.5); }, "1,234.50"},
      {"N0", [] { return Format("{0:N0}", 1234567); }, "1,234,567"},
      {"N1 negative", [] { return Format("{0:N1}", -9876.55); }, "-9,876.6"},
      {"P", [] { return Format("{0:P}", 0.5); }, "50.00 %"},
      {"P0", [] { return Format("{0:P0}", 0.256f); }, "26 %"},
      {"G float", [] { return Format("{0:G}", 0.35f); }, "0.35"},
      {"G3 int", [] { return Format("{0:G3}", 12345); }, "1.23E+04"},
      {"G4 double", [] { return Format("{0:G4}", 3.14159); }, "3.142"},
      {"R float", [] { return Format("{0:R}", 0.1f); }, "0.1"},
      {"X", [] { return Format("{0:X}", 255); }, "FF"},
      {"x4", [] { return Format("{0:x4}", 255); }, "00ff"},
      {"X negative int", [] { return Format("{0:X}", -1); }, "FFFFFFFF"},
      {"X negative int64", [] { return Format("{0:X}", int64_t{-2}); }, "FFFFFFFFFFFFFFFE"},
      {"E", [] { return Format("{0:E}", 12345.678); }, "1.234568E+004"},
      {"e2 zero", [] { return Format("{0:e2}", 0.0); }, "0.00e+000"},
      {"F on infinity", [] { return Format("{0:F2}", std::numeric_limits<double>::infinity()); },
       "Infinity"},
  });
}

// An item that cannot be formatted is copied to the output as written, and the items after it
// still work: "{0:Q} {0}" with 5 gives "{0:Q} 5". D and X accept integers only, so a float or
// double leaves the item as it was.
TEST(Format, BracesAndBadItemsAreWrittenAsTheyAre) {
  // Doubled braces stand for one brace; in "{{{0}}}" the outer pairs become single braces around
  // the item. After a bad opening brace the scan goes on behind it, which is how "{a{0}" still
  // finds the inner item and gives "{a5". An index too large for 64 bits has to fail instead of
  // wrapping to a valid one, and an excessive width is refused instead of producing that many
  // spaces.
  RunTable({
      {"escaped", [] { return Format("{{0}}", 5); }, "{0}"},
      {"escaped around item", [] { return Format("{{{0}}}", 5); }, "{5}"},
      {"lone close", [] { return Format("a}b"); }, "a}b"},
      {"index out of range", [] { return Format("{0} {1}", 1); }, "1 {1}"},
      {"no arguments", [] { return Format("{0}"); }, "{0}"},
      {"not a number", [] { return Format("{x}", 1); }, "{x}"},
      {"negative index", [] { return Format("{-1}", 1); }, "{-1}"},
      {"empty item", [] { return Format("{}", 1); }, "{}"},
      {"unclosed", [] { return Format("a {0", 1); }, "a {0"},
      {"unclosed pattern", [] { return Format("{0:00", 1); }, "{0:00"},
      {"brace inside item", [] { return Format("{a{0}", 5); }, "{a5"},
      {"huge index", [] { return Format("{99999999999999999999}", 5); }, "{99999999999999999999}"},
      {"bad alignment", [] { return Format("{0,x}", 5); }, "{0,x}"},
      {"huge alignment", [] { return Format("{0,999999999}", 5); }, "{0,999999999}"},
      {"integer pattern on float", [] { return Format("{0:D2}", 1.5f); }, "{0:D2}"},
      {"hex on double", [] { return Format("{0:X}", 1.0); }, "{0:X}"},
      {"unknown standard pattern", [] { return Format("{0:Q}", 5); }, "{0:Q}"},
      {"good items still format", [] { return Format("{0:Q} {0}", 5); }, "{0:Q} 5"},
  });
}

// A positive width pads on the left, a negative one on the right, and text longer than the width
// is not cut. The pattern is applied first: 1.25 becomes "1.3" and then gets three spaces to reach
// six. The accented letter takes two bytes but counts as one character, so width 3 adds two
// spaces.
TEST(Format, AlignmentPadsToWidth) {
  RunTable({
      {"right", [] { return Format("[{0,5}]", 42); }, "[   42]"},
      {"left", [] { return Format("[{0,-5}]", 42); }, "[42   ]"},
      {"with pattern", [] { return Format("[{0,6:0.0}]", 1.25); }, "[   1.3]"},
      {"narrower than text", [] { return Format("[{0,2}]", "long"); }, "[long]"},
      {"counts characters not bytes", [] { return Format("[{0,3}]", "\xC3\xA9"); }, "[  \xC3\xA9]"},
  });
}

TEST(Format, DecimalSeparatorIgnoresProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // A later setlocale call may overwrite the string it returned earlier, so the name is copied
  // before the loop changes the locale.
  std::string saved = previous ? previous : "C";
  // Locale names differ between systems; the first one that setlocale accepts is used. A refused
  // name leaves the current locale in place.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"};
  bool set = false;
  for (const char* name : names)
    if (std::setlocale(LC_NUMERIC, name)) {
      set = true;
      break;
    }
  // Without a decimal comma the checks below would pass and prove nothing. Nothing has to be
  // restored on this path, since no locale was set.
  if (!set) GTEST_SKIP() << "no locale with a decimal comma installed";
  std::string general = Format("{0}", 1.5f);
  std::string fixed = Format("{0:0.0} {1:N2}", 1.25, 1234.5);
  float parsed = 0;
  // Reading is covered as well: a parser that followed the locale would stop at the point in
  // "2.5".
  bool ok = ParseFloat("2.5", parsed);
  // The results are gathered first and compared after this line, so the checks and the tests that
  // follow run under the earlier locale.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(general, "1.5");
  EXPECT_EQ(fixed, "1.3 1,234.50");
  EXPECT_TRUE(ok);
  EXPECT_EQ(parsed, 2.5f);
}

// The two functions differ on a pattern that does not suit the value: FormatValue writes the
// general text, so 1.5f with "D2" gives "1.5", while TryFormatValue returns false and leaves its
// output alone. Both take the bare pattern, without braces or index.
TEST(Format, FormatValueFallsBackToGeneralText) {
  EXPECT_EQ(FormatValue(FormatArg(1.25), "0.0"), "1.3");
  EXPECT_EQ(FormatValue(FormatArg(1.5f), "D2"), "1.5");
  // The preset text would expose a failed call that clears or partly fills the output.
  std::string out = "keep";
  EXPECT_FALSE(TryFormatValue(FormatArg(1.5f), "X", out));
  EXPECT_EQ(out, "keep");
}

}  // namespace
}  // namespace td
