// SPDX-License-Identifier: MIT
#include "game/Profile/PlayerInfo.h"

#include "engine/text/Format.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {

// Gives each profile entry a typed getter and setter and holds no state of its own. Texts go
// straight to PlayerPrefs, while flags and tick counts pass through ExtendedPrefs, which sets
// their stored format. Entries per car and colour first get their key from RewardKey or
// TimedRewardKey, shared by reader and writer so that both meet at the same entry.
std::string PlayerInfo::CurrentCar() { return PlayerPrefs::GetString(CURRENT_CAR_ID_TAG); }
// Asks for the key itself, because an empty CurrentCar does not tell an absent key from a stored
// empty id.
bool PlayerInfo::HasCurrentCar() { return PlayerPrefs::HasKey(CURRENT_CAR_ID_TAG); }
bool PlayerInfo::SetCurrentCar(std::string_view carId) { return PlayerPrefs::SetString(CURRENT_CAR_ID_TAG, carId); }

std::string PlayerInfo::Nickname() { return PlayerPrefs::GetString(NICKNAME_TAG, ""); }
bool PlayerInfo::SetNickname(std::string_view nickname) { return PlayerPrefs::SetString(NICKNAME_TAG, nickname); }

int64_t PlayerInfo::FirstLaunchDate() { return ExtendedPrefs::GetLong(FIRST_LAUNCH_DATE_TAG, 0); }
bool PlayerInfo::SetFirstLaunchDate(int64_t ticks) { return ExtendedPrefs::SetLong(FIRST_LAUNCH_DATE_TAG, ticks); }

// Car "car_02" with colour 3 gives "reward_recieved_car_02_3".
std::string PlayerInfo::RewardKey(std::string_view carId, int colorNumber) {
  return td::Format(REWARD_TAG_FORMAT, carId, colorNumber);
}
std::string PlayerInfo::TimedRewardKey(std::string_view carId, int colorNumber) {
  return td::Format(TIMED_REWARD_TAG_FORMAT, carId, colorNumber);
}

bool PlayerInfo::IsRewardRecieved(std::string_view carId, int colorNumber) {
  return ExtendedPrefs::GetBool(RewardKey(carId, colorNumber), false);
}
bool PlayerInfo::SetRewardRecieved(std::string_view carId, int colorNumber, bool value) {
  return ExtendedPrefs::SetBool(RewardKey(carId, colorNumber), value);
}

int64_t PlayerInfo::GetLastTimedRewardTime(std::string_view carId, int colorNumber) {
  // For "car_02" and colour 3 this reads "timed_reward_recieved_car_02_3_lowBits" and the matching
  // "_highBits" entry.
  return ExtendedPrefs::GetLong(TimedRewardKey(carId, colorNumber), 0);
}
bool PlayerInfo::SetLastRewardTime(std::string_view carId, int colorNumber, int64_t ticks) {
  return ExtendedPrefs::SetLong(TimedRewardKey(carId, colorNumber), ticks);
}

}  // namespace game
