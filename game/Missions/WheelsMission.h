// SPDX-License-Identifier: MIT
#pragma once
// Take the wheels off a parked car: driving into the start zone shows the start dialog,
// whose OK button starts the mission; each wheel (a WheelMissionWheel below carTransform,
// taken when the mission is enabled) is tapped into the open trunk, and after every wheel
// the route arrow points to the destination, where the scene shows the end dialog; its OK
// button finishes with success and pays wheelCost (default 1500) per wheel loaded (none
// loaded: nothing). The trunk is highlighted while closed.

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/Missions/CargoMission.h"

namespace td {
class Button;
}

namespace game {

class WheelMissionWheel;

// A dialog with the button that confirms it.
class WheelMissionDialog : public td::Behaviour {
  TD_TYPE(WheelMissionDialog, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<WheelMissionDialog>&) {}

  td::Ref<td::Button> okButton;
};

class WheelsMission : public CargoMission {
  TD_TYPE(WheelsMission, CargoMission)

 public:
  static void Register(td::TypeBuilder<WheelsMission>& t);

  int wheelCost = 1500;
  td::Ref<td::Transform> carTransform;  // the parked car
  td::Ref<WheelMissionDialog> startDialog;
  td::Ref<WheelMissionDialog> endDialog;
  std::vector<td::Ref<WheelMissionWheel>> wheels;

  int CurrentCount() const { return currentCount_; }
  // True when a wheel went into the car.
  bool OnWheelCaptured();
  // The start zone: the start dialog, its OK button wired to StartMission (once however
  // many of the car's colliders enter) / hidden and unwired.
  void OnCarEnter();
  void OnCarExit();
  bool StartWired() const { return startListener_.has_value(); }

  void OnEnable() override;

 protected:
  void OnMissionStart() override;
  void OnMissionEnd(bool success) override;
  void OnReward() override { Pay(currentCount_ * wheelCost); }
  void OnMissionReset() override;
  void OnMissionDisable() override;
  void OnTrunkEvent(BehaviourEvents::Event e) override;

 private:
  void SetWheelsActive(bool active);
  void UnwireStart();
  void UnwireFinish();

  int currentCount_ = 0;
  std::optional<int> startListener_;
  std::optional<int> finishListener_;
};

// One wheel of the parked car: `wheel` is what stands on the car, `capturedWheel` what is
// left once it is taken; its tap target and highlight (the first on its object or below,
// inactive ones too) are switched by the mission.
class WheelMissionWheel : public td::Behaviour {
  TD_TYPE(WheelMissionWheel, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<WheelMissionWheel>& t);

  td::Ref<WheelsMission> mission;
  td::Ref<td::GameObject> wheel;
  td::Ref<td::GameObject> capturedWheel;

  void OnInteract();
  // The wheel back on the car.
  void Reset();
  void OnMissionActiveStateChanged(bool active);

  void OnEnable() override { Reset(); }
};

}  // namespace game
