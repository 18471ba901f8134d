// SPDX-License-Identifier: MIT
// DailyBonus: the due moment stored on the first check and kept, its text forms, and
// when the timer runs at all.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "game/Profile/DailyBonus.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Tests the bonus timer by setting the application's clock and the player prefs by hand. At turns
// a calendar moment into ticks, NOW is the common starting time, and Place creates a DailyBonus
// for one car and colour and steps one frame so that its first check runs. The clock and any
// stored keys must be set before Place, since that check reads both. Results are then read from
// dateLate, dateNow and the pref named LastPlayTime_ followed by the car and colour numbers.
int64_t At(int year, int month, int day, int hour, int minute, int second, int64_t subTicks = 0) {
  td::CivilTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.subTicks = subTicks;
  return td::TicksFromCivil(t).value();
}

// The extra half second lets the tests see rounding: one day on is 14:07:09.5, and the stored text
// must give 14:07:09.
const int64_t NOW = At(2026, 3, 5, 14, 7, 9, td::TICKS_PER_SECOND / 2);  // half past the second

// Wakes a DailyBonus for car/colour and runs its Start.
DailyBonus* Place(td::Application& app, int car, int color) {
  td::GameObject* go = app.CreateGameObject("ColorButton");
  // Kept inactive while the component is added, so that carNum and colorNum are set before it
  // wakes and builds its pref keys from them.
  go->SetActive(false);
  auto* bonus = go->AddComponent<DailyBonus>();
  bonus->carNum = car;
  bonus->colorNum = color;
  go->SetActive(true);
  // Start runs inside this step, which also moves the clock on a little.
  app.Step(0.02);
  return bonus;
}

TEST(DailyBonus, FirstCheckStoresADueMomentOneDayAheadInTheFixedForm) {
  td::Application app;
  app.GetClock().SetTicks(NOW);
  DailyBonus* bonus = Place(app, 0, 3);
  // IsReached tells that the check has run, not that the bonus is due: here it is true with almost
  // a whole day left.
  ASSERT_TRUE(bonus->IsReached());
  EXPECT_EQ(PlayerPrefs::GetString("LastPlayTime_0_3", "<absent>"), "03/06/2026 14:07:09");
  EXPECT_EQ(bonus->dateLate, At(2026, 3, 6, 14, 7, 9)) << "kept to the second, as stored";
  // The check ran in the frame's Start, a moment after NOW; the day counts from there.
  EXPECT_GE(bonus->dateNow, NOW);
  EXPECT_LT(bonus->dateNow, NOW + td::TICKS_PER_SECOND / 2);
  // Remaining time is worked out from the clock at the moment of the call, not from the dateNow
  // saved by the check.
  EXPECT_EQ(bonus->GetRemainingTime(), bonus->dateLate - app.GetClock().UtcNowTicks());
  // Dropping the fraction costs half a second and the frame about 0.02 s more, so what is left is
  // just under a day but within one second of it.
  EXPECT_GT(bonus->GetRemainingTime(), td::TICKS_PER_DAY - td::TICKS_PER_SECOND);
}

TEST(DailyBonus, LaterChecksKeepTheStoredMoment) {
  td::Application app;
  app.GetClock().SetTicks(NOW);
  Place(app, 0, 1);
  app.GetClock().SetTicks(NOW + 2 * td::TICKS_PER_HOUR);
  // A second component with the same car and colour finds the text stored by the first. Had it
  // computed a new moment, the due time would be 16:07:09.
  DailyBonus* again = Place(app, 0, 1);
  EXPECT_EQ(again->dateLate, At(2026, 3, 6, 14, 7, 9));
  EXPECT_GE(again->dateNow, NOW + 2 * td::TICKS_PER_HOUR);
  // A purchase runs the check again, and that too must keep the stored moment.
  again->PlayerBuyedCar();
  EXPECT_EQ(again->dateLate, At(2026, 3, 6, 14, 7, 9));
  // Two days after NOW is about one day past the due moment.
  app.GetClock().SetTicks(NOW + 2 * td::TICKS_PER_DAY);
  EXPECT_LT(again->GetRemainingTime(), 0) << "negative once the moment has passed";
  EXPECT_EQ(PlayerPrefs::GetString("LastPlayTime_0_1", ""), "03/06/2026 14:07:09");
}

TEST(DailyBonus, ReadsIso8601AndReplacesAnUnreadableText) {
  struct Case {
    const char* stored;
    std::optional<int64_t> readAs;  // nullopt: replaced by a new moment
  };
  // The offset form is converted to UTC: 12:00 at +02:00 is 10:00. "13/40/2026" has the right
  // shape but names no real month or day, so it counts as unreadable, as does an empty text.
  const Case cases[] = {
      {"03/06/2026 10:00:00", At(2026, 3, 6, 10, 0, 0)},
      {"2026-03-06T10:00:00Z", At(2026, 3, 6, 10, 0, 0)},
      {"2026-03-06T12:00:00+02:00", At(2026, 3, 6, 10, 0, 0)},
      {"06.03.2026 10:00:00", std::nullopt},  // another culture's form
      {"13/40/2026 10:00:00", std::nullopt},
      {"", std::nullopt},
      {"garbage", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new application for each case keeps the log count below from including lines of earlier
    // cases.
    td::Application app;
    app.GetClock().SetTicks(NOW);
    PlayerPrefs::SetString("LastPlayTime_0_2", c.stored);
    DailyBonus* bonus = Place(app, 0, 2);
    if (c.readAs) {
      EXPECT_EQ(bonus->dateLate, *c.readAs);
      EXPECT_EQ(PlayerPrefs::GetString("LastPlayTime_0_2", ""), c.stored) << "never rewritten";
      EXPECT_FALSE(app.GetLog().Contains("cannot be read"));
    } else {
      // The replacement is the same moment a first check would give: NOW plus one day, cut to the
      // second.
      EXPECT_EQ(bonus->dateLate, At(2026, 3, 6, 14, 7, 9));
      EXPECT_EQ(PlayerPrefs::GetString("LastPlayTime_0_2", ""), "03/06/2026 14:07:09");
      EXPECT_EQ(app.GetLog().Count("cannot be read"), 1u);
    }
  }
}

// The table comes down to two rules. A stored colour state of 0 keeps the timer from running,
// while another number or no state at all allows it. Car 2 also needs its open key, which car 0
// does without.
TEST(DailyBonus, WakeRulesDecideWhetherTheTimerRuns) {
  struct Case {
    int car;
    std::optional<int> colorState;
    bool carOpen;
    bool runs;
  };
  const Case cases[] = {
      {0, std::nullopt, false, true}, {0, 0, false, false}, {0, 1, false, true},     {0, -1, false, true},
      {2, std::nullopt, false, false}, {2, std::nullopt, true, true}, {2, 0, true, false}, {2, 5, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car) + " state " + (c.colorState ? std::to_string(*c.colorState) : "-") +
                 (c.carOpen ? " open" : ""));
    td::Application app;
    app.GetClock().SetTicks(NOW);
    if (c.colorState) PlayerPrefs::SetInt("ColorState_" + std::to_string(c.car) + "_4", *c.colorState);
    if (c.carOpen) PlayerPrefs::SetString("Car" + std::to_string(c.car) + "Open", "");  // presence only
    DailyBonus* bonus = Place(app, c.car, 4);
    EXPECT_EQ(bonus->IsReached(), c.runs);
    const std::string key = "LastPlayTime_" + std::to_string(c.car) + "_4";
    // A timer that does not run must leave no due moment behind, or the day would already be
    // counting when it is started later.
    EXPECT_EQ(PlayerPrefs::HasKey(key), c.runs);
    if (!c.runs) {
      // Buying the car starts the timer whatever held it back, including a colour state of 0.
      bonus->PlayerBuyedCar();
      EXPECT_TRUE(bonus->IsReached());
      EXPECT_TRUE(PlayerPrefs::HasKey(key));
    }
  }
}

}  // namespace
}  // namespace game
