// SPDX-License-Identifier: MIT
#pragma once
// The garage's turntable: turns its object about the vertical axis, degreesPerSecond of
// game time, except while `holdWhileShown` (the paint screen) is shown — a car that turns
// under the brush cannot be painted.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

class Turntable : public td::Behaviour {
  TD_TYPE(Turntable, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Turntable>& t);

  float degreesPerSecond = 12;
  float angle = 0;  // degrees turned so far, 0..360
  td::Ref<td::GameObject> holdWhileShown;

  void Update() override;
};

}  // namespace game
