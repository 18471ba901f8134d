// SPDX-License-Identifier: MIT
#pragma once
// A freight run: start it, then reach the destination (shown by the scene, the route
// arrow's target from the start) before the countdown runs out. Nothing is loaded; the
// reward is a full tank of the player's car.

#include "engine/core/GameObject.h"
#include "game/Missions/TimedMission.h"

namespace td {
class Text;
}

namespace game {

class GameController3;
class NavigationTransform;
class PlayerMoney;

class FreightMissionController : public TimedMission {
  TD_TYPE(FreightMissionController, TimedMission)

 public:
  static void Register(td::TypeBuilder<FreightMissionController>& t);

  td::Ref<td::Transform> endTrigger;
  td::Ref<td::Text> timerText;
  td::Ref<td::GameObject> successUI;
  td::Ref<td::GameObject> failUI;
  // Found when enabled.
  td::Ref<NavigationTransform> navigator;
  td::Ref<GameController3> gameController;
  td::Ref<PlayerMoney> money;  // a freight run pays in fuel, not money
  float timeLeft = 0;          // seconds, as last reported

  void OnEnable() override;

 protected:
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnReward() override;
  void OnMissionReset() override {}
  void OnMissionDisable() override {}
  void OnTimerUpdate(float time) override;
};

}  // namespace game
