// SPDX-License-Identifier: MIT
#include "game/Car/ObjectEvents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

// Switches a list of objects on and off as tagged colliders enter and leave a trigger; both
// trigger callbacks filter through Tagged and act through SetShown.
void ObjectEvents::Register(td::TypeBuilder<ObjectEvents>&) {}

void TriggeredObject::Register(td::TypeBuilder<TriggeredObject>& t) { t.Field("tagName", &TriggeredObject::tagName); }

// The tag is compared on the collider's own object, not on its parents; a null collider never
// matches.
bool TriggeredObject::Tagged(td::Collider* other) const { return other && other->gameObject()->CompareTag(tagName); }

void TriggeredObject::OnTriggerEnter(td::Collider* other) {
  if (Tagged(other)) SetShown(true);
}

void TriggeredObject::OnTriggerExit(td::Collider* other) {
  if (Tagged(other)) SetShown(false);
}

void TriggeredObject::SetShown(bool shown) {
  for (auto& ref : triggeredObjects)
    if (td::GameObject* go = td::Alive(ref)) go->SetActive(shown);
}

}  // namespace game
