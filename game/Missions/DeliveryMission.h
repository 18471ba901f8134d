// SPDX-License-Identifier: MIT
#pragma once
// The plain drive-to mission: drive into the start marker, then to the destination zone
// before the countdown runs out. While it runs the destination is shown (an ENABLE_OWNED
// mission object) and is the route arrow's target, and the time left is written as
// "{0}:{1:00}" (minutes, seconds). The destination zone calls Arrive, which finishes the
// mission with success when it is running and the level has a player's car (read from the
// level controller); the reward goes to the scene's PlayerMoney.

#include <string>

#include "engine/core/GameObject.h"
#include "game/Missions/TimedMission.h"

namespace td {
class Text;
}

namespace game {

class NavigationTransform;

class DeliveryMission : public TimedMission {
  TD_TYPE(DeliveryMission, TimedMission)

 public:
  static void Register(td::TypeBuilder<DeliveryMission>& t);

  int reward = 1000;
  td::Ref<td::GameObject> destination;          // the zone to reach
  td::Ref<NavigationTransform> navigation;      // the HUD route arrow, optional
  td::Ref<td::Text> timerText;                  // optional
  float timeLeft = 0;                           // seconds, as last reported

  // The destination zone was entered.
  void Arrive();

 protected:
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnReward() override;
  void OnMissionReset() override {}
  void OnMissionDisable() override;
  void OnTimerUpdate(float time) override;

 private:
  void ReleaseRouteArrow();
};

}  // namespace game
