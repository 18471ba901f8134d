// SPDX-License-Identifier: MIT
#pragma once
// A multiplayer spawn point, on an object with a trigger volume: occupied while a collider
// on one of `layers` stays inside (a car standing there), free again when it leaves. The
// level draws its spawn point among the free ones.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"

namespace game {

class SpawnPointController : public td::Behaviour {
  TD_TYPE(SpawnPointController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<SpawnPointController>& t);

  int layers = td::Physics::ALL_LAYERS;

  bool IsOccupied() const { return occupied_; }

  void OnTriggerStay(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  bool occupied_ = false;
};

}  // namespace game
