// SPDX-License-Identifier: MIT
#include "game/Car/InteractiveObject.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Leads a tap on the screen to an object in the world. The activator, on the camera's object,
// turns the released pointer into a ray, picks one hit and calls OnInteraction on it, which fires
// the object's `interaction` event. OnInteraction is also registered by name, so it can run
// without a tap.
void InteractiveObject::Register(td::TypeBuilder<InteractiveObject>& t) {
  t.Method("OnInteraction", &InteractiveObject::OnInteraction);
}

void InteractiveObject::OnInteraction() {
  if (!IsEnabled()) return;
  interaction.Invoke();
  GetApplication().GetLog().Info(gameObject()->GetName() + ": interacted");
}

void InteractiveObjectsActivator::Register(td::TypeBuilder<InteractiveObjectsActivator>& t) {
  t.Field("mask", &InteractiveObjectsActivator::mask);
  t.Field("rayWidth", &InteractiveObjectsActivator::rayWidth);
}

void InteractiveObjectsActivator::Awake() { cam = GetComponent<td::Camera>(); }

// Uses the point where the press began, so a finger that slid before lifting still hits what it
// first touched.
void InteractiveObjectsActivator::OnPointerUp(td::PointerEventData& data) { TapAt(data.pressPosition); }

InteractiveObject* InteractiveObjectsActivator::TapAt(td::Vector2 screenPoint) {
  td::Camera* camera = td::Alive(cam);
  if (!camera || !IsActiveAndEnabled()) return nullptr;
  td::Ray ray = camera->ScreenPointToRay(td::Vector3(screenPoint.x, screenPoint.y, 0));
  // Trigger zones (a car's enter zone, a station's area) do not stop a tap; the first
  // solid collider or interactive object along the ray takes it.
  for (const td::RaycastHit& hit :
       td::Physics::RaycastAll(ray.origin, ray.direction, rayWidth, mask, td::QueryTriggerInteraction::COLLIDE)) {
    InteractiveObject* target = hit.collider ? hit.collider->GetComponent<InteractiveObject>() : nullptr;
    if (!target && hit.collider && hit.collider->IsTrigger()) continue;
    if (target) target->OnInteraction();
    // A solid collider without an InteractiveObject ends the search with null, so a wall shields
    // what is behind it. A disabled InteractiveObject also takes the tap and is returned, though
    // its event does not fire.
    return target;
  }
  return nullptr;
}

}  // namespace game
