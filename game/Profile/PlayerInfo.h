// SPDX-License-Identifier: MIT
#pragma once
// The player's profile, kept entirely in the preference store of the current application.
//
//   "current_car"                      string  id of the chosen car; absent: none chosen
//   "nickname"                         string  default ""
//   "first_launch"                     long    ticks of the first menu visit; 0: not yet
//   "reward_recieved_{car}_{colour}"   bool    colour opened by a watched video
//   "timed_reward_recieved_{car}_{colour}"  long  ticks of the last timed opening; 0: never
// The car id goes into the keys unchanged, the colour number in decimal without padding.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct PlayerInfo {
  static constexpr const char* CURRENT_CAR_ID_TAG = "current_car";
  static constexpr const char* NICKNAME_TAG = "nickname";
  static constexpr const char* FIRST_LAUNCH_DATE_TAG = "first_launch";
  static constexpr const char* REWARD_TAG_FORMAT = "reward_recieved_{0}_{1}";
  static constexpr const char* TIMED_REWARD_TAG_FORMAT = "timed_reward_recieved_{0}_{1}";

  // Empty when no car has been chosen yet (callers treat that like an unknown id).
  static std::string CurrentCar();
  static bool HasCurrentCar();
  static bool SetCurrentCar(std::string_view carId);

  static std::string Nickname();
  static bool SetNickname(std::string_view nickname);

  // Ticks (100 ns since 0001-01-01 UTC); 0 until the first menu visit.
  static int64_t FirstLaunchDate();
  static bool SetFirstLaunchDate(int64_t ticks);

  static bool IsRewardRecieved(std::string_view carId, int colorNumber);
  static bool SetRewardRecieved(std::string_view carId, int colorNumber, bool value);

  static int64_t GetLastTimedRewardTime(std::string_view carId, int colorNumber);
  static bool SetLastRewardTime(std::string_view carId, int colorNumber, int64_t ticks);

  // The filled keys (for the timed entry, the key before its "_lowBits"/"_highBits").
  static std::string RewardKey(std::string_view carId, int colorNumber);
  static std::string TimedRewardKey(std::string_view carId, int colorNumber);
};

}  // namespace game
