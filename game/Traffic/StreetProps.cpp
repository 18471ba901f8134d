// SPDX-License-Identifier: MIT
#include "game/Traffic/StreetProps.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// ---- svetofor ----------------------------------------------------------------------------

void svetofor::Register(td::TypeBuilder<svetofor>& t) {
  // KnockOver is overloaded; the cast picks the form without arguments for calls by name.
  t.Method("KnockOver", static_cast<void (svetofor::*)()>(&svetofor::KnockOver));
  t.Field("triggered", &svetofor::triggered);
  // Degrees from upright, for checks that it fell.
  t.Property("tiltDegrees", [](const svetofor& s) {
    // 0 while it stands upright, 90 when it lies flat.
    return td::Vector3::Angle(s.transform()->GetUp(), td::Vector3::Up());
  });
}

void svetofor::KnockOver() { KnockOver(td::Vector3::Zero()); }

void svetofor::KnockOver(td::Vector3 hitVelocity) {
  // Later hits end here, so a fallen post gets no second body and no new push from this code.
  if (triggered) return;
  triggered = true;
  // An object that already has a body keeps its own mass and motion; it is only marked as
  // triggered.
  if (GetComponent<td::Rigidbody>()) return;
  auto* body = gameObject()->AddComponent<td::Rigidbody>();
  body->SetMass(FALLEN_MASS);
  // The pole stood as a static collider and stopped the car; loose now, it takes the hit's
  // speed along the ground and tips over the way it was struck.
  const td::Vector3 along(hitVelocity.x, 0, hitVelocity.z);
  // Below 0.001 units a second there is no usable direction along the ground. The post then has a
  // body but no push, as with the KnockOver that takes no velocity.
  if (along.SqrMagnitude() < 1e-6f) return;
  body->SetVelocity(along);
  // The axis lies flat, at right angles to the push. For along = (0, 0, 5) the cross product is
  // (5, 0, 0), normalized and scaled to (2, 0, 0), which carries the top towards +z, the way of
  // the push.
  body->SetAngularVelocity(td::Vector3::Cross(td::Vector3::Up(), along).Normalized() * TIP_OVER_SPEED);
}

void svetofor::OnCollisionEnter(const td::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(PLAYER_TAG)) KnockOver(collision.relativeVelocity);
}

// ---- detectors ---------------------------------------------------------------------------

void CollisionDetector::Register(td::TypeBuilder<CollisionDetector>& t) {
  t.Field("collisionMask", &CollisionDetector::collisionMask);
  t.Field("IsCollided", &CollisionDetector::IsCollided);
}

bool CollisionDetector::Counts(const td::Collider* other) const {
  // The default mask ~0 has every bit set, so it lets all layers through.
  return other && td::Physics::IsMaskContainsLayer(collisionMask, other->gameObject()->GetLayer());
}

void CollisionDetector::OnTriggerEnter(td::Collider* other) {
  // The event is raised on entry, while IsCollided is set by OnTriggerStay; a listener should not
  // expect the flag to be true yet.
  if (Counts(other)) onCollide.Invoke(other);
}

void CollisionDetector::OnTriggerStay(td::Collider* other) {
  if (Counts(other)) IsCollided = true;
}

void CollisionDetector::OnTriggerExit(td::Collider* other) {
  // With two counted colliders inside, the first to leave clears the flag, and the next
  // OnTriggerStay of the other sets it again.
  if (Counts(other)) IsCollided = false;
}

void ColliderGroup::Register(td::TypeBuilder<ColliderGroup>& t) {
  t.Property("IsCollided", [](const ColliderGroup& g) { return g.IsCollided(); });
  t.Property("detectorCount", [](const ColliderGroup& g) { return static_cast<int>(g.detectors.size()); });
}

bool ColliderGroup::IsCollided() const {
  // Detectors destroyed since the last OnEnable are skipped, so they cannot hold the group back.
  for (const auto& ref : detectors)
    if (const CollisionDetector* d = ref.Get(); d && !d->IsCollided) return false;
  return true;
}

void ColliderGroup::OnEnable() {
  // Enabling can happen repeatedly; without the clear each detector would be listed again.
  detectors.clear();
  for (CollisionDetector* d : gameObject()->GetComponentsInChildren<CollisionDetector>(true)) detectors.emplace_back(d);
}

// ---- clean-up ----------------------------------------------------------------------------

void ColliderDeletor::Start() {
  for (td::Collider* c : gameObject()->GetComponentsInChildren<td::Collider>(false))
    if (c->IsEnabled()) GetApplication().Destroy(c);
}

void destroyAfter::Register(td::TypeBuilder<destroyAfter>& t) {
  t.Field("destroyTime", &destroyAfter::destroyTime);
  t.Field("timer", &destroyAfter::timer);
}

void destroyAfter::Update() {
  timer += td::Time::DeltaTime();
  // A destroyTime of 0 or less destroys the object at its first Update.
  if (timer >= destroyTime) GetApplication().Destroy(gameObject());
}

}  // namespace game
