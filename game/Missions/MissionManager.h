// SPDX-License-Identifier: MIT
#pragma once
// Lets one mission run at a time. When enabled it takes every Mission on an active object
// of the scene and follows their starts and finishes: a start makes that mission the
// active one and hides every other (HideMission); a finish shows every other again
// (ShowMission: each reopens, or stays closed by its own lock) and clears the active one.
// Disabling it stops following them.

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/Missions/Mission.h"

namespace game {

class MissionManager : public td::Behaviour {
  TD_TYPE(MissionManager, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MissionManager>& t);

  td::Ref<Mission> activeMission;
  std::vector<td::Ref<Mission>> missions;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMissionStarted(Mission& m);
  void OnMissionFinished(Mission& m);

  struct Subscription {
    td::Ref<Mission> mission;
    int started;
    int finished;
  };
  std::vector<Subscription> subscriptions_;
};

}  // namespace game
