// SPDX-License-Identifier: MIT
#include "game/Level/PlayerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Car/InteractiveCarObject.h"

namespace game {
namespace {

// Gives null for a missing collider, a layer outside the mask, or a collider whose own object has
// no InteractiveCarObject. With the default mask ~1 bit 0 is clear, so layer 0 is refused and
// layer 3 passes.
InteractiveCarObject* PartOf(td::Collider* other, int mask) {
  if (!other || !td::Physics::IsMaskContainsLayer(mask, other->gameObject()->GetLayer())) return nullptr;
  return other->GetComponent<InteractiveCarObject>();
}

}  // namespace

void PlayerBehaviour::Register(td::TypeBuilder<PlayerBehaviour>& t) {
  t.Field("radius", &PlayerBehaviour::radius);
  t.Field("interactiveLayer", &PlayerBehaviour::interactiveLayer);
}

void PlayerBehaviour::OnTriggerEnter(td::Collider* other) {
  if (InteractiveCarObject* part = PartOf(other, interactiveLayer)) part->Show();
}

// Filters by the mask as it is now, so a part shown on entering is hidden again only if its layer
// is still in interactiveLayer.
void PlayerBehaviour::OnTriggerExit(td::Collider* other) {
  if (InteractiveCarObject* part = PartOf(other, interactiveLayer)) part->Hide();
}

}  // namespace game
