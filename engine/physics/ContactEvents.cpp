// SPDX-License-Identifier: MIT
#include "engine/physics/ContactEvents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace td {

// Filters contact callbacks by layer and turns those that pass into a count and a scene event. The
// trigger and collision subclasses differ only in which callbacks they override; both go through
// Counts and then a Raise method. The Raise methods are also registered for calls by name, and
// such calls skip the mask.
void ContactEvents::Register(TypeBuilder<ContactEvents>& t) {
  t.Field("mask", &ContactEvents::mask);
  t.Field("enterCount", &ContactEvents::enterCount);
  t.Field("stayCount", &ContactEvents::stayCount);
  t.Field("exitCount", &ContactEvents::exitCount);
  t.Method("RaiseEnter", &ContactEvents::RaiseEnter);
  t.Method("RaiseStay", &ContactEvents::RaiseStay);
  t.Method("RaiseExit", &ContactEvents::RaiseExit);
}

void ContactEvents::RaiseEnter() {
  // Counted before the event is invoked, so a listener that reads enterCount already sees this
  // contact included.
  ++enterCount;
  enter.Invoke();
}

void ContactEvents::RaiseStay() {
  ++stayCount;
  stay.Invoke();
}

void ContactEvents::RaiseExit() {
  ++exitCount;
  exit.Invoke();
}

bool ContactEvents::Counts(const Collider* other) const {
  // With mask 8 only layer 3 passes. Mask and layer are read afresh at each callback, so changing
  // either during a contact can let its enter count but not its exit.
  return other && Physics::IsMaskContainsLayer(mask, other->gameObject()->GetLayer());
}

void TriggerEvents::OnTriggerEnter(Collider* other) {
  if (Counts(other)) RaiseEnter();
}

void TriggerEvents::OnTriggerStay(Collider* other) {
  if (Counts(other)) RaiseStay();
}

void TriggerEvents::OnTriggerExit(Collider* other) {
  if (Counts(other)) RaiseExit();
}

void CollisionEvents::OnCollisionEnter(const Collision& collision) {
  if (Counts(collision.collider)) RaiseEnter();
}

void CollisionEvents::OnCollisionStay(const Collision& collision) {
  if (Counts(collision.collider)) RaiseStay();
}

void CollisionEvents::OnCollisionExit(const Collision& collision) {
  if (Counts(collision.collider)) RaiseExit();
}

}  // namespace td
