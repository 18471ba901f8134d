// SPDX-License-Identifier: MIT
#pragma once
// Shows interstitials from a scene: at a time after the scene starts, periodically, or
// only when a button asks (ShowAd(int)). When enabled it makes sure an ads manager exists
// and becomes Instance; its requests pass the manager's gate like any other.
//   PERIODICALLY: wait firstShowPeriod, then ShowAd(targetAdType) every defaultPeriod.
//   AT_START:     wait startDelay, then ShowAd(targetAdType) once.
//   MANUALLY:     nothing by itself.
// The waits are in game time, so a paused game holds them.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/Ads/AdsSettings.h"

namespace game::Tarn {

class AdsShower : public td::Behaviour {
  TD_TYPE(AdsShower, td::Behaviour)

 public:
  enum class AdShowType : int32_t { PERIODICALLY = 0, AT_START = 1, MANUALLY = 2 };

  static void Register(td::TypeBuilder<AdsShower>& t);
  // The last enabled shower of the current application, or null.
  static AdsShower* Instance();

  AdShowType type = AdShowType::AT_START;
  AdShowingType targetAdType = AdShowingType::USE_ORDER;
  float startDelay = 30;
  float firstShowPeriod = 30;
  float defaultPeriod = 60;

  // Asks for an interstitial now and restarts the waiting of its routine.
  void ShowAd();
  // 0, 1, 2: an interstitial of UnityAds, AdColony, Chartboost; 3, 4, 5: a rewarded
  // video of the same; any other number does nothing.
  void ShowAd(int32_t num);

  void OnEnable() override;
  void OnDisable() override;

 private:
  td::Routine Run();
  void StartRun();

  td::RoutineHandle routine_;
};

}  // namespace game::Tarn
