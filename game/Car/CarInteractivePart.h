// SPDX-License-Identifier: MIT
#pragma once
// A door, hood or trunk lid that opens and closes with a short animation. When the part
// wakes its local pose is the closed one; SwitchOpenedState flips IsOpened at once and
// animates from the other state's end pose to the new state's over `time` seconds, raising
// onInteraction(true) when the motion starts (a frame later) and onInteraction(false) when it
// ends. A switch during a motion ends the running one (its onInteraction(false) included)
// before starting the new one; disabling the part ends it the same way.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class CarInteractivePart : public td::Behaviour {
  TD_TYPE(CarInteractivePart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarInteractivePart>& t);

  bool rotateOnInteract = false;
  bool moveOnInteract = false;
  td::Vector3 targetLocalPosition;
  td::Vector3 targetLocalRotation;  // degrees
  float time = 0.3f;
  td::SceneEvent1<bool> onInteraction;
  td::Quaternion initialRotation;
  td::Vector3 initialPosition;

  bool IsOpened() const { return opened_; }
  bool IsAnimating() const { return animating_; }

  void SwitchOpenedState();

  void Awake() override;
  void OnDisable() override;

 private:
  td::Routine Animate(bool opened);
  void EndAnimation();

  bool opened_ = false;
  bool animating_ = false;  // between onInteraction(true) and onInteraction(false)
  td::RoutineHandle animation_;
};

}  // namespace game
