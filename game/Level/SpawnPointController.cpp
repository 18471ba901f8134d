// SPDX-License-Identifier: MIT
#include "game/Level/SpawnPointController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void SpawnPointController::Register(td::TypeBuilder<SpawnPointController>& t) {
  t.Field("layers", &SpawnPointController::layers);
  t.Property("IsOccupied", [](const SpawnPointController& s) { return s.IsOccupied(); });
}

void SpawnPointController::OnTriggerStay(td::Collider* other) {
  if (other && td::Physics::IsMaskContainsLayer(layers, other->gameObject()->GetLayer())) occupied_ = true;
}

void SpawnPointController::OnTriggerExit(td::Collider* other) {
  if (other && td::Physics::IsMaskContainsLayer(layers, other->gameObject()->GetLayer())) occupied_ = false;
}

}  // namespace game
