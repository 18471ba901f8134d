// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/text/Numbers.h"

namespace td {
namespace {

// Covers the functions that read numbers from text and the ones that write them, which have to
// agree with each other. The parsing tests run tables of accepted and refused text and check that
// a refusal leaves the output variable unchanged. The last test sends random bit patterns through
// the formatters and reads the text back with the same parsers, so a parser fault can show up
// there too.
TEST(ParseFloat, AcceptsWholeDecimalTextOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Space around the number is skipped, space inside it is not. Too small and too large are
  // treated differently: 1e-50 is accepted as 0, but 1e39 is beyond the largest float and fails.
  const Case cases[] = {
      {"1.5", true, 1.5f},
      {"  2.25\t\n", true, 2.25f},
      {"+3", true, 3.0f},
      {"-0.5", true, -0.5f},
      {".5", true, 0.5f},
      {"5.", true, 5.0f},
      {"1e3", true, 1000.0f},
      {"2.5E-1", true, 0.25f},
      {"1e-50", true, 0.0f},
      {"1E-05", true, 1e-5f},
      {"3.4028235E+38", true, std::numeric_limits<float>::max()},
      {"1e39", false, 0},
      {"-1e39", false, 0},
      {"1,5", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"abc", false, 0},
      {"1.5f", false, 0},
      {"0x10", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"e5", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"- 1", false, 0},
      {"1 2", false, 0},
      {"inf", false, 0},
      {"nan(1)", false, 0},
      {"1e+", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 42, so a write during a failed parse is noticed.
    float out = 42.0f;
    EXPECT_EQ(ParseFloat(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : 42.0f) << '"' << c.text << "\" (failure leaves out alone)";
  }
  float value = 0;
  // NaN is unequal to itself and would fail the table's EXPECT_EQ, so it is checked apart.
  EXPECT_TRUE(ParseFloat("NaN", value));
  EXPECT_TRUE(std::isnan(value));
  EXPECT_TRUE(ParseFloat("-Infinity", value));
  EXPECT_EQ(value, -std::numeric_limits<float>::infinity());
  EXPECT_FALSE(ParseFloat("+-Infinity", value));
}

TEST(ParseDouble, OverflowFailsAndUnderflowIsZero) {
  double out = 0;
  EXPECT_TRUE(ParseDouble("1e39", out));
  EXPECT_EQ(out, 1e39);
  EXPECT_FALSE(ParseDouble("1e309", out));
  // The exponent does not fit in 64 bits; wrapping it could turn the overflow into an ordinary
  // number.
  EXPECT_FALSE(ParseDouble("1e99999999999999999999", out));
  EXPECT_TRUE(ParseDouble("-1e-400", out));
  EXPECT_EQ(out, 0.0);
  // -0.0 == 0.0 holds, so the comparison above cannot see the sign that has to survive the
  // underflow.
  EXPECT_TRUE(std::signbit(out));
  EXPECT_TRUE(ParseDouble("0.000000000000000000000000000000001e-99999999999", out));
  EXPECT_EQ(out, 0.0);
  EXPECT_TRUE(ParseDouble("0.1", out));
  EXPECT_EQ(out, 0.1);
}

TEST(ParseInt, RangeSignsAndJunk) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Both ends of the 32-bit range are accepted and one step past either end is refused.
  const Case cases[] = {
      {"42", true, 42},
      {" -7 ", true, -7},
      {"+5", true, 5},
      {"-0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"1.0", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"- 1", false, 0},
      {"+-1", false, 0},
      {"0x1", false, 0},
      {"12abc", false, 0},
  };
  for (const Case& c : cases) {
    int32_t out = 99;
    EXPECT_EQ(ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(out, c.ok ? c.value : 99) << '"' << c.text << '"';
  }
  int64_t big = 0;
  EXPECT_TRUE(ParseInt64("9223372036854775807", big));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(ParseInt64(" -9223372036854775808", big));
  EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(ParseInt64("9223372036854775808", big));
}

// The general form of a float is its value rounded to 7 significant digits (it reads back
// within half a unit of the seventh digit); the round-trip form reads back to the same bits.
TEST(GeneralText, FloatsReadBackFromSevenDigitsAndRoundTripTextExactly) {
  // A fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  for (int i = 0; i < 20000; ++i) {
    // Random bits, unlike random values, reach the whole exponent range, subnormals and both
    // signs. NaN and infinity also turn up and are skipped next.
    float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    std::string text = FormatFloatRoundTrip(f);
    float back = 0;
    ASSERT_TRUE(ParseFloat(text, back)) << text;
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
    std::string digits;
    // Counts significant digits: the exponent is cut off and leading zeros are passed over, so
    // "0.00120" counts as 120. Without an E, find gives npos and substr keeps the whole text.
    for (char c : text.substr(0, text.find('E')))
      if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    // Nine significant digits are enough to tell any two floats apart.
    ASSERT_LE(digits.size(), 9u) << text;

    std::string general = FormatFloatGeneral(f);
    // Read as a double so that the error measured is that of the text, without another rounding to
    // float.
    double near = 0;
    ASSERT_TRUE(ParseDouble(general, near)) << general;
    // Half a unit of the seventh digit is relatively largest for a number starting 1.000000, where
    // it is 5e-7; the small excess allows for rounding in the double arithmetic.
    ASSERT_LE(std::fabs(near - static_cast<double>(f)), 5.0001e-7 * std::fabs(static_cast<double>(f))) << general;
    std::string generalDigits;
    for (char c : general.substr(0, general.find('E')))
      if (c >= '0' && c <= '9' && !(generalDigits.empty() && c == '0')) generalDigits += c;
    ASSERT_LE(generalDigits.size(), 7u) << general;
  }
  EXPECT_EQ(FormatFloatGeneral(-0.0f), "0");
  EXPECT_EQ(FormatFloatRoundTrip(-0.0f), "-0");
  std::mt19937_64 rng64(99);
  for (int i = 0; i < 20000; ++i) {
    double d = std::bit_cast<double>(static_cast<uint64_t>(rng64()));
    if (!std::isfinite(d)) continue;
    std::string text = FormatDoubleGeneral(d);
    double back = 0;
    ASSERT_TRUE(ParseDouble(text, back)) << text;
    // Comparing bits also tells -0 from 0, which == would not.
    ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(d)) << text;
  }
  float tiny = 0;
  ASSERT_TRUE(ParseFloat(FormatFloatRoundTrip(std::numeric_limits<float>::denorm_min()), tiny));
  EXPECT_EQ(tiny, std::numeric_limits<float>::denorm_min());
}

}  // namespace
}  // namespace td
