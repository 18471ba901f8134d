// SPDX-License-Identifier: MIT
#pragma once
// Carry a set of boxes: every box (an InteractiveObject, with its EmissiveIndicator on the
// same object, below boxesContainerTransform, taken when the mission is enabled) is tapped
// into the open trunk; the destination appears, as the route arrow's target, once the last
// one is loaded. Opening the trunk lights the boxes and makes them tappable, closing it
// darkens them and lights the trunk again while boxes remain. A trunk with fewer items
// than boxes can then only fail by time. Reward by default 5000.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/Missions/CargoMission.h"

namespace game {

class InteractiveObject;

class BoxesMission : public CargoMission {
  TD_TYPE(BoxesMission, CargoMission)

 public:
  static void Register(td::TypeBuilder<BoxesMission>& t);

  int reward = 5000;
  td::Ref<td::Transform> boxesContainerTransform;
  std::vector<td::Ref<InteractiveObject>> boxes;

  int CurrentCount() const { return currentCount_; }
  // True when a box went into the car.
  bool OnBoxCaptured();

  void OnEnable() override;

 protected:
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override { EndRun(success); }
  void OnReward() override { Pay(reward); }
  void OnMissionReset() override;
  void OnMissionDisable() override;
  void OnTrunkEvent(BehaviourEvents::Event e) override;

 private:
  void SetBoxesPickable(bool on);

  int currentCount_ = 0;
};

// The tap target's handler on a box: raises onPickedUp when the mission took it.
class TransportableBox : public td::Behaviour {
  TD_TYPE(TransportableBox, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TransportableBox>& t);

  td::Ref<BoxesMission> mission;
  td::SceneEvent onPickedUp;

  void OnInteract();
};

}  // namespace game
