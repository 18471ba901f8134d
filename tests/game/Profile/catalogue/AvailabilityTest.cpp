// SPDX-License-Identifier: MIT
// Lock states: the stored availability, the lock types and the time unlock.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <variant>

#include "CatalogueFixtures.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/UnlockTime.h"

namespace game {
namespace {

// Checks when a car counts as available and how time spans turn into ticks. CarState::Available
// draws on the entry's lock type, the integer stored in PlayerPrefs under its hashed key and, for
// a time unlock, the clock against the first launch plus unlockHours. The tests therefore set the
// first launch date and the clock by hand, which makes a deadline testable to the tick. A tick
// lasts 100 nanoseconds.
constexpr int64_t FIRST_LAUNCH = 638000000000000000;  // 2022-09-28
// 24 × 3600 seconds at 10,000,000 ticks each.
constexpr int64_t DAY = 864000000000;

TEST(CarAvailability, LockTypesStoredValuesAndTime) {
  using Stored = std::variant<std::monostate, int32_t, std::string>;
  struct Case {
    const char* what;
    int32_t lock;
    bool timed;
    float hours;
    Stored stored;
    int64_t now;  // ticks after the first launch
    bool available;
  };
  // The rows fix the order of the checks: a stored 1 opens the car; otherwise a timed entry waits
  // for its deadline, which counts as reached at the very tick; otherwise NONE and unlisted locks
  // are open and the rest closed. Half an hour is 0.5 × 36000000000 = 18000000000 ticks.
  const Case cases[] = {
      {"NONE, nothing stored", 0, false, 0, {}, 0, true},
      {"NONE ignores -1", 0, false, 0, int32_t{-1}, 0, true},
      {"MONEY, nothing stored", 1, false, 0, {}, 0, false},
      {"MONEY, -1", 1, false, 0, int32_t{-1}, 0, false},
      {"MONEY, 1", 1, false, 0, int32_t{1}, 0, true},
      {"MONEY, 2 is not 1", 1, false, 0, int32_t{2}, 0, false},
      {"MONEY, 1 stored as text", 1, false, 0, std::string("1"), 0, false},
      {"ACHIEVEMENT, nothing", 2, false, 0, {}, 0, false},
      {"ACHIEVEMENT, 1", 2, false, 0, int32_t{1}, 0, true},
      {"AD, nothing", 4, false, 0, {}, 0, false},
      {"AD, 1", 4, false, 0, int32_t{1}, 0, true},
      {"AD_MONEY, -1", 6, false, 0, int32_t{-1}, 0, false},
      {"AD_MONEY, 1", 6, false, 0, int32_t{1}, 0, true},
      {"unlisted lock reads as NONE", 3, false, 0, {}, 0, true},
      {"unlisted negative lock", -7, false, 0, int32_t{-1}, 0, true},
      // Time-unlocked: the clock decides, whatever the lock type...
      {"timed, 0 hours, -1 stored", 1, true, 0, int32_t{-1}, 0, true},
      {"timed, one tick before the day", 1, true, 24, {}, DAY - 1, false},
      {"timed, the deadline tick itself", 1, true, 24, {}, DAY, true},
      {"timed, after the day", 1, true, 24, {}, DAY + 1, true},
      {"timed, -1 before the day", 6, true, 24, int32_t{-1}, DAY - 1, false},
      {"timed, -1 at the day", 6, true, 24, int32_t{-1}, DAY, true},
      {"timed NONE still waits", 0, true, 24, {}, DAY - 1, false},
      {"timed NONE at the day", 0, true, 24, {}, DAY, true},
      // ... except that a purchase, video or trigger (1 stored) skips the wait.
      {"timed, bought before the day", 1, true, 24, int32_t{1}, 0, true},
      {"timed AD, video before the day", 4, true, 24, int32_t{1}, DAY - 1, true},
      {"timed, half an hour", 1, true, 0.5f, {}, 18000000000 - 1, false},
      {"timed, half an hour reached", 1, true, 0.5f, {}, 18000000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new application for each row, so that a stored value does not reach the next one.
    td::Application app;
    ASSERT_TRUE(PlayerInfo::SetFirstLaunchDate(FIRST_LAUNCH));
    app.GetClock().SetTicks(FIRST_LAUNCH + c.now);
    auto car = test::MakeCar("car_x", static_cast<LockType>(c.lock));
    car->unlockByTimeIgnoreLockType = c.timed;
    car->unlockHours = c.hours;
    const std::string key = car->UniquePrefsTag();
    // An empty variant matches neither branch, which leaves the key absent.
    if (auto* i = std::get_if<int32_t>(&c.stored)) PlayerPrefs::SetInt(key, *i);
    if (auto* s = std::get_if<std::string>(&c.stored)) PlayerPrefs::SetString(key, *s);
    EXPECT_EQ(car->Available(), c.available);
  }
}

TEST(CarAvailability, StoredUnderTheHashedKeyAsOneOrMinusOne) {
  td::Application app;
  auto car = test::MakeCar("car_01", LockType::MONEY);
  EXPECT_EQ(car->UniquePrefsTag(), "873268219");  // hash of "car_available_car_01"
  ASSERT_TRUE(car->SetAvailable(true));
  EXPECT_EQ(PlayerPrefs::GetInt("873268219", 0), 1);
  EXPECT_TRUE(car->Available());
  ASSERT_TRUE(car->SetAvailable(false));
  // Locking writes -1 instead of deleting the key; the default 0 tells the two apart.
  EXPECT_EQ(PlayerPrefs::GetInt("873268219", 0), -1);
  EXPECT_FALSE(car->Available());
}

TEST(CarAvailability, DeadlineIsExactAndSaturates) {
  td::Application app;
  PlayerInfo::SetFirstLaunchDate(FIRST_LAUNCH);
  auto car = test::MakeCar("t", LockType::MONEY);
  car->unlockByTimeIgnoreLockType = true;
  car->unlockHours = 24;
  EXPECT_EQ(car->UnlockDeadlineTicks(), FIRST_LAUNCH + DAY);  // a float product is 49,152 ticks short

  // A stored first launch near the end of time must not wrap the deadline into the past.
  PlayerInfo::SetFirstLaunchDate(INT64_MAX - 10);
  app.GetClock().SetTicks(FIRST_LAUNCH);
  // INT64_MAX - 10 plus a day does not fit in 64 bits, so the sum stops at the largest value.
  EXPECT_EQ(car->UnlockDeadlineTicks(), INT64_MAX);
  EXPECT_FALSE(car->Available());
}

TEST(UnlockTime, HoursAndMinutesToTicks) {
  EXPECT_EQ(TicksFromHours(24.0f), DAY);
  // 0.1f is about 0.10000000149, and times 36000000000 that is 3600000053.6.
  EXPECT_EQ(TicksFromHours(0.1f), 3600000053);  // the float's own value, truncated once
  EXPECT_EQ(TicksFromMinutes(90.0f), 54000000000);
  EXPECT_EQ(TicksFromMinutes(-1.0f), -600000000);
  // Converting an out-of-range floating-point value to an integer is undefined in C++, so the
  // limits have to be applied before the cast; NaN fails ordered comparisons with both limits and
  // needs a case of its own.
  EXPECT_EQ(TicksFromHours(1e30), INT64_MAX);
  EXPECT_EQ(TicksFromHours(-1e30), INT64_MIN);
  EXPECT_EQ(TicksFromHours(std::nan("")), 0);
  EXPECT_EQ(AddTicksSaturating(INT64_MIN + 5, -10), INT64_MIN);
  EXPECT_EQ(AddTicksSaturating(5, -10), -5);
}

}  // namespace
}  // namespace game
