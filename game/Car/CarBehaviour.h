// SPDX-License-Identifier: MIT
#pragma once
// Marks an object as a car of the game (its root); carries nothing.

#include "engine/core/Behaviour.h"

namespace game {

class CarBehaviour : public td::Behaviour {
  TD_TYPE(CarBehaviour, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarBehaviour>& t) { (void)t; }
};

}  // namespace game
