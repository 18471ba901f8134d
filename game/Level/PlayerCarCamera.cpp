// SPDX-License-Identifier: MIT
#include "game/Level/PlayerCarCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace game {

void PlayerCarCamera::Register(td::TypeBuilder<PlayerCarCamera>& t) {
  // True while the camera beside it follows the bound player's car.
  t.Property("followsPlayerCar", [](const PlayerCarCamera& c) {
    const PlayerCar* car = PlayerCarEvents::Bound();
    td::vehicle::CarCamera* camera = c.Camera();
    // The controller must exist before the two are compared; otherwise a camera without a target
    // and a car without a controller would match as two nulls.
    return car && camera && car->Controller() && camera->GetPlayerCar() == car->Controller();
  });
}

// Looked up on each call and null when no CarCamera sits on the same object, which both callers
// check.
td::vehicle::CarCamera* PlayerCarCamera::Camera() const { return GetComponent<td::vehicle::CarCamera>(); }

void PlayerCarCamera::OnEnable() { follower_.Follow(*this, &PlayerCarCamera::OnPlayerCar); }

void PlayerCarCamera::OnDisable() { follower_.Leave(); }

void PlayerCarCamera::OnPlayerCar(const PlayerCarEvent& e) {
  // Getting in, getting out and a release leave the camera's target as it is; only the next bound
  // car changes it.
  if (e.type != PlayerCarEvent::Type::BOUND) return;
  td::Transform* root = e.car.Root();
  if (td::vehicle::CarCamera* camera = Camera(); camera && root) camera->SetTarget(root->gameObject());
}

}  // namespace game
