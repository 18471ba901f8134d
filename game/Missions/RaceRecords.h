// SPDX-License-Identifier: MIT
#pragma once
// What the profile keeps of races: the best total time of each race, in seconds of game
// time, as a float under "RaceBest_" + the race's name. A stored value that is not a
// positive finite number (edited, or of another kind) counts as no best time, so the next
// finish replaces it.

#include <optional>
#include <string>

namespace game {

struct RaceRecords {
  static constexpr const char* BEST_TIME_PREFIX = "RaceBest_";

  static std::string BestTimeKey(const std::string& raceName);
  static std::optional<float> BestTime(const std::string& raceName);
  // Stores `seconds` when there is no best time yet or it beats the stored one; true when
  // it was stored.
  static bool OfferTime(const std::string& raceName, float seconds);
  // "m:ss.cc" (minutes, seconds, hundredths): 65.32 is "1:05.32"; a negative or not finite
  // time reads "0:00.00".
  static std::string FormatTime(float seconds);
};

}  // namespace game
