// SPDX-License-Identifier: MIT
#include "game/Missions/RaceRecords.h"

#include <cmath>
#include <cstdio>

#include "game/Profile/PlayerPrefs.h"

namespace game {

// Keeps each race's best time in the player preferences and formats times for display; reading and
// offering build the same key, and an offer is compared with the validated stored value.
std::string RaceRecords::BestTimeKey(const std::string& raceName) { return BEST_TIME_PREFIX + raceName; }

std::optional<float> RaceRecords::BestTime(const std::string& raceName) {
  // A missing key reads as 0 and so fails the same test as a damaged value.
  const float stored = PlayerPrefs::GetFloat(BestTimeKey(raceName), 0.0f);
  if (!std::isfinite(stored) || stored <= 0) return std::nullopt;
  return stored;
}

bool RaceRecords::OfferTime(const std::string& raceName, float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return false;
  const std::optional<float> best = BestTime(raceName);
  // An equal time is not stored again.
  if (best && *best <= seconds) return false;
  return PlayerPrefs::SetFloat(BestTimeKey(raceName), seconds);
}

std::string RaceRecords::FormatTime(float seconds) {
  // In whole hundredths first, so 59.999 rounds up to "1:00.00", never to "0:60.00".
  const double hundredths = std::isfinite(seconds) && seconds > 0 ? std::round(static_cast<double>(seconds) * 100) : 0;
  const long long total = static_cast<long long>(std::fmin(hundredths, 1e15));
  char text[48];
  // 125.5 seconds give 12550 hundredths: 12550 / 6000 = 2, 125 % 60 = 5, remainder 50, so
  // "2:05.50".
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", total / 6000, (total / 100) % 60, total % 100);
  return text;
}

}  // namespace game
