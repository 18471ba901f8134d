// SPDX-License-Identifier: MIT
#pragma once
// An object that keeps its component enabled, so routines started on it (a mission's
// delayed reset while the mission's own object is inactive) run as long as its object is
// active: disabling the component enables it again at once.

#include "engine/core/Behaviour.h"

namespace game {

class CoroutineHost : public td::Behaviour {
  TD_TYPE(CoroutineHost, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CoroutineHost>&) {}

  void OnDisable() override;
};

}  // namespace game
