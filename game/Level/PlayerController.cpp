// SPDX-License-Identifier: MIT
#include "game/Level/PlayerController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "platform/vehicle/CarController.h"  // CarEnterExit.h reads it inline
#include "platform/vehicle/CarEnterExit.h"

namespace game {

void PlayerController::Register(td::TypeBuilder<PlayerController>& t) {
  t.Method("EnterCarNear", &PlayerController::EnterCarNear);
  t.Method("ExitCar", &PlayerController::ExitCar);
  t.Field("interactiveRadius", &PlayerController::interactiveRadius);
  t.Field("interactiveLayer", &PlayerController::interactiveLayer);
  t.Field("carLayer", &PlayerController::carLayer);
  t.Property("IsPlayerCarNear", [](const PlayerController& p) { return p.IsPlayerCarNear(); });
}

PlayerController* PlayerController::FindIn(td::Application& app) {
  for (const auto& go : app.Objects()) {
    if (go->IsPendingDestroy()) continue;
    if (auto* p = go->GetComponent<PlayerController>()) return p;
  }
  return nullptr;
}

td::vehicle::CarEnterExit* PlayerController::carNear() const { return td::Alive(carNear_); }

void PlayerController::Awake() { follower_.Follow(*this, &PlayerController::OnPlayerCar); }

void PlayerController::OnDestroy() { follower_.Leave(); }

void PlayerController::OnPlayerCar(const PlayerCarEvent& e) {
  td::vehicle::CarEnterExit* enterExit = e.car.EnterExit();
  switch (e.type) {
    case PlayerCarEvent::Type::BOUND:
      if (enterExit) enterExit->Enter(gameObject());
      else gameObject()->SetActive(false);
      break;
    case PlayerCarEvent::Type::GOT_IN:
      if (enterExit) enterExit->Enter(gameObject());
      break;
    case PlayerCarEvent::Type::GOT_OUT:
      if (enterExit) enterExit->Exit();
      break;
    case PlayerCarEvent::Type::RELEASED:
      if (td::Transform* root = e.car.Root(); root && transform()->IsChildOf(root)) transform()->SetParent(nullptr, true);
      break;
  }
}

void PlayerController::OnEnable() {
  auto* sphere = GetComponent<td::SphereCollider>();
  if (!sphere) sphere = gameObject()->AddComponent<td::SphereCollider>();
  sphere->SetRadius(interactiveRadius);
  sphere->SetIsTrigger(true);
}

void PlayerController::OnTriggerStay(td::Collider* other) {
  if (!other || !td::Physics::IsMaskContainsLayer(carLayer, other->gameObject()->GetLayer())) return;
  auto* enterExit = other->GetComponentInParent<td::vehicle::CarEnterExit>();
  if (!enterExit) return;
  isPlayerCarNear_ = enterExit->AvailableToEnter();
  carNear_ = isPlayerCarNear_ ? enterExit : nullptr;
}

void PlayerController::OnTriggerExit(td::Collider* other) {
  if (!other || !td::Physics::IsMaskContainsLayer(carLayer, other->gameObject()->GetLayer())) return;
  isPlayerCarNear_ = false;
  carNear_ = nullptr;
}

void PlayerController::EnterCarNear() {
  if (td::vehicle::CarEnterExit* car = carNear()) car->Enter(gameObject());
}

void PlayerController::ExitCar() {
  if (td::vehicle::CarEnterExit* car = carNear()) car->Exit();
}

td::Transform* PlayerController::FpsCamera() const {
  if (auto* camera = GetComponentInChildren<td::Camera>(true)) return camera->transform();
  return transform();
}

}  // namespace game
