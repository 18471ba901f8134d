// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"

namespace td::test {

// Tests content loading, calendar conversions, the wall clock and random numbers. TestSettings is
// the resource type for the loading test: its constants give the expected type name and the policy
// for a missing file, and FromJson either fills the object or gives a reason and returns false.
// The clock test measures in calendar ticks and moves time through Step, so it never has to wait.
struct TestSettings {
  static constexpr const char* RESOURCE_TYPE = "TestSettings";
  static constexpr MissingPolicy MISSING = MissingPolicy::NONE_WITH_ERROR;
  float speed = 0;
  static bool FromJson(const nlohmann::json& j, TestSettings& out, std::string& error) {
    if (!j.contains("speed") || !j["speed"].is_number()) {
      error = "speed must be a number";
      return false;
    }
    out.speed = j["speed"].get<float>();
    return true;
  }
};

TEST(Resources, LoadCachesAndRefusesMissingMalformedAndOtherTypes) {
  ApplicationOptions o;
  o.contentDir = std::string(TOWNDRIVE_TEST_DATA) + "/content";
  Application app(o);
  auto good = Resources::Load<TestSettings>("Settings/Good");
  ASSERT_TRUE(good);
  EXPECT_FLOAT_EQ(good->speed, 3.5f);
  EXPECT_EQ(Resources::Load<TestSettings>("Settings/Good").get(), good.get());  // cached
  EXPECT_FALSE(Resources::Load<TestSettings>("Settings/Missing"));
  EXPECT_FALSE(Resources::Load<TestSettings>("Settings/Other"));
  EXPECT_FALSE(Resources::Load<TestSettings>("../core/data/content/Settings/Good"));
  EXPECT_FALSE(Resources::Load<TestSettings>("Settings/Broken"));
  EXPECT_FALSE(Resources::Load<TestSettings>("Settings/Broken"));
  // The second load of the broken file adds no line: the failure is remembered, as a success is.
  EXPECT_EQ(app.GetLog().Count("Broken.json is malformed at line 2, column 16"), 1u);
}

TEST(DateTime, TicksCalendarAndTextForms) {
  EXPECT_EQ(*ParseIso8601("1970-01-01T00:00:00Z"), UNIX_EPOCH_TICKS);
  EXPECT_EQ(*ParseIso8601("0001-01-01"), 0);
  int64_t newYear = *ParseIso8601("2026-01-01T00:00:00Z");
  EXPECT_EQ(*ParseIso8601("2026-01-01T02:00:00+02:00"), newYear);
  EXPECT_EQ(*ParseIso8601("2025-12-31T23:59:59.5Z"), newYear - TICKS_PER_SECOND / 2);
  // 3723 s is 1 h, 2 min and 3 s, on top of one day: January 2 at 01:02:03.
  EXPECT_EQ(FormatTicks(newYear + TICKS_PER_DAY + 3723 * TICKS_PER_SECOND, "MM/dd/yyyy HH:mm:ss"), "01/02/2026 01:02:03");
  EXPECT_EQ(*ParseTicks("02/29/2024 12:00:00", "MM/dd/yyyy HH:mm:ss"), *ParseIso8601("2024-02-29T12:00:00Z"));
  // The range applies to the UTC result: 9999-12-31T23:00 at -01:00 is midnight of year 10000, and
  // 0001-01-01T00:00 at +00:01 is a minute before tick 0.
  for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-01-01T25:00", "x2026-01-01", "2026-01-01T00:00:00Zjunk",
                          "9999-12-31T23:00:00-01:00", "9999-12-31T23:59:59.9999999-00:01", "0001-01-01T00:00:00+00:01"})
    EXPECT_FALSE(ParseIso8601(bad)) << bad;
  // The calendar's ends, reached with and without an offset, read back from their own text.
  for (const char* edge : {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999+01:00", "9999-12-31T22:59:59-01:00",
                           "0001-01-01T00:00:00Z", "0001-01-01T01:00:00+01:00"}) {
    SCOPED_TRACE(edge);
    const std::optional<int64_t> ticks = ParseIso8601(edge);
    ASSERT_TRUE(ticks);
    EXPECT_LE(*ticks, MAX_CALENDAR_TICKS);
    EXPECT_EQ(ParseIso8601(FormatIso8601(*ticks)), ticks);
  }
  EXPECT_EQ(ParseIso8601("9999-12-31T23:59:59.9999999Z"), MAX_CALENDAR_TICKS);
  EXPECT_FALSE(ParseTicks("02/30/2023 00:00:00", "MM/dd/yyyy HH:mm:ss"));
  EXPECT_FALSE(ParseTicks("2/3/2023 00:00:00", "MM/dd/yyyy HH:mm:ss"));
  EXPECT_EQ(FormatIso8601(newYear), "2026-01-01T00:00:00.0000000Z");
}

TEST(Clock, FrameModeFollowsTheFramesAndIsReproducible) {
  Application app;
  Clock& c = app.GetClock();
  EXPECT_EQ(c.GetMode(), Clock::Mode::REAL);
  int64_t start = *ParseIso8601("2026-01-01T00:00:00Z");
  // Setting the ticks takes the clock out of REAL mode; from here it moves with the frames.
  c.SetTicks(start);
  for (int i = 0; i < 60; ++i) app.Step(1.0 / 60);
  EXPECT_NEAR(static_cast<double>(c.UtcNowTicks() - start), 1.0 * TICKS_PER_SECOND, 2.0);
  Time::SetTimeScale(1e-9f);  // the wall clock follows unscaled time
  app.Step(0.5);
  // The full 0.5 s is added in spite of the scale: 1.0 + 0.5 = 1.5. The margin of 2 ticks allows
  // for rounding.
  EXPECT_NEAR(static_cast<double>(c.UtcNowTicks() - start), 1.5 * TICKS_PER_SECOND, 2.0);
  c.AdvanceSeconds(3600);
  EXPECT_NEAR(static_cast<double>(c.UtcNowTicks() - start), 3601.5 * TICKS_PER_SECOND, 2.0);
}

TEST(Random, SeedRepeatsAndRangesHold) {
  Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(-3, 4);
    EXPECT_EQ(x, b.Range(-3, 4));
    EXPECT_GE(x, -3);
    // The integer range excludes its upper end; the float range below may include it.
    EXPECT_LT(x, 4);
    float f = a.Range(2.f, 5.f);
    // Drawn only to keep b in step with a; without it the integers of the next round could differ.
    b.Range(2.f, 5.f);
    EXPECT_GE(f, 2.f);
    EXPECT_LE(f, 5.f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace td::test
