// SPDX-License-Identifier: MIT
#pragma once
// On the walking player, beside its trigger sphere: an interactive car part (door, trunk,
// hood) that comes into reach on an `interactiveLayer` layer is shown, and hidden again
// when it leaves.

#include "engine/core/Behaviour.h"

namespace game {

class PlayerBehaviour : public td::Behaviour {
  TD_TYPE(PlayerBehaviour, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PlayerBehaviour>& t);

  float radius = 5;
  int interactiveLayer = ~1;  // every layer but layer 0

  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;
};

}  // namespace game
