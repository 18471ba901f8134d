// SPDX-License-Identifier: MIT
#include "game/Profile/DailyBonus.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Keeps a due moment per car and colour in the preference store and measures the time left against
// the application's UTC clock. Awake can only switch the timer off; Start then runs the check if
// it is still on, and PlayerBuyedCar switches it on later and checks at once. CheckDailyBonus
// either adopts the stored moment or writes a new one, and GetRemainingTime depends on the
// dateLate it leaves behind.
int64_t NowTicks() { return td::Application::Current().GetClock().UtcNowTicks(); }

std::optional<int64_t> ParseDueMoment(const std::string& text) {
  if (auto ticks = td::ParseTicks(text, DailyBonus::STORED_FORMAT)) return ticks;
  return td::ParseIso8601(text);
}

}  // namespace

void DailyBonus::Register(td::TypeBuilder<DailyBonus>& t) {
  t.Method("CheckDailyBonus", &DailyBonus::CheckDailyBonus);
  t.Method("PlayerBuyedCar", &DailyBonus::PlayerBuyedCar);
  t.Property("IsReached", [](const DailyBonus& d) { return d.IsReached(); });
  t.Field("carNum", &DailyBonus::carNum);
  t.Field("colorNum", &DailyBonus::colorNum);
  t.Field("dateNow", &DailyBonus::dateNow);
  t.Field("dateLate", &DailyBonus::dateLate);
  t.Field("formattedTime", &DailyBonus::formattedTime);
  t.Field("isWorked", &DailyBonus::isWorked);
  t.Property("RemainingTime", [](const DailyBonus& d) { return d.GetRemainingTime(); });
}

std::string DailyBonus::LastPlayTimeKey(int32_t car, int32_t color) {
  // The underscore between the numbers keeps keys apart: car 1 with colour 23 gives "1_23", car 12
  // with colour 3 gives "12_3".
  return LAST_PLAY_TIME_PREFIX + std::to_string(car) + "_" + std::to_string(color);
}

std::string DailyBonus::ColorStateKey(int32_t car, int32_t color) {
  return Constants::COLOR_STATE_PREF + std::to_string(car) + "_" + std::to_string(color);
}

std::string DailyBonus::CarOpenKey(int32_t car) { return "Car" + std::to_string(car) + "Open"; }

void DailyBonus::Awake() {
  const std::string colorState = ColorStateKey(carNum, colorNum);
  if (PlayerPrefs::HasKey(colorState) && PlayerPrefs::GetInt(colorState, -1) == 0) isWorked = false;
  // Car 0 needs no open key; for other cars the key's presence is enough, whatever its value.
  if (!PlayerPrefs::HasKey(CarOpenKey(carNum)) && carNum != 0) isWorked = false;
}

void DailyBonus::Start() {
  if (isWorked) CheckDailyBonus();
}

void DailyBonus::CheckDailyBonus() {
  dateNow = NowTicks();
  dateLate = dateNow;
  const std::string key = LastPlayTimeKey(carNum, colorNum);
  if (PlayerPrefs::HasKey(key)) {
    const std::string text = PlayerPrefs::GetString(key, "");
    if (auto stored = ParseDueMoment(text)) {
      dateLate = *stored;
      // Returning here keeps the stored moment, so repeated checks never push the due time back.
      return;
    }
    td::Application::Current().GetLog().Warning("DailyBonus: the due moment '" + text + "' under " + key +
                                                " cannot be read; the day starts again from now");
  }
  const std::string text = td::FormatTicks(dateNow + td::TICKS_PER_DAY, STORED_FORMAT);
  PlayerPrefs::SetString(key, text);
  // Kept as stored (to the second), so this check and later ones agree.
  dateLate = ParseDueMoment(text).value_or(dateNow + td::TICKS_PER_DAY);
}

// Reads the clock afresh and not dateNow, so the value keeps falling between checks. Until a check
// has run dateLate is 0 and the result is far below zero.
int64_t DailyBonus::GetRemainingTime() const { return dateLate - NowTicks(); }

void DailyBonus::PlayerBuyedCar() {
  // Undoes what Awake may have switched off. A due moment already stored for this colour is kept,
  // not restarted.
  isWorked = true;
  CheckDailyBonus();
}

}  // namespace game
