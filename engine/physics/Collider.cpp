// SPDX-License-Identifier: MIT
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace td {

namespace {
// Keeps colliders and the physics world in step. OnEnable adds the collider to the PhysicsWorld
// service and OnDisable removes it. The setters turn away unchanged or unusable values, store the
// others and report them through ShapeChanged. Outside a world that report does nothing, so values
// set before enabling are just stored.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Collider::Register(TypeBuilder<Collider>& t) {
  t.Property("isTrigger", [](const Collider& c) { return c.IsTrigger(); });
  t.Method("SetIsTrigger", &Collider::SetIsTrigger);
}

Collider::~Collider() {
  // OnDisable has normally taken it out; this covers a teardown that skipped it, without
  // callbacks (the objects around are going too).
  if (world_ && slot_) {
    // EndPairsOf reads the slot's id and partner list, so it has to run before the slot is
    // dropped. The exits it collects are discarded with the local vector.
    physics_internal::WorldImpl& w = world_->Internal();
    std::vector<physics_internal::ContactEvent> ended;
    w.EndPairsOf(slot_, ended);
    w.DropSlot(slot_);
  }
}

void Collider::OnEnable() { GetApplication().GetService<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again returns here, which spares the world a needless shape rebuild.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  if (!Finite(center) || center == center_) return;
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const {
  // Prepare brings the world up to date first, so the slot is read again afterwards instead of
  // being relied on from this test. A slot without a body means a static collider.
  if (!slot_) return nullptr;
  if (world_) world_->Prepare();
  return slot_ && slot_->body ? slot_->body->rb : nullptr;
}

void BoxCollider::Register(TypeBuilder<BoxCollider>& t) {
  t.Property("size.x", [](const BoxCollider& c) { return c.GetSize().x; });
  t.Property("size.y", [](const BoxCollider& c) { return c.GetSize().y; });
  t.Property("size.z", [](const BoxCollider& c) { return c.GetSize().z; });
}

void BoxCollider::SetSize(const Vector3& size) {
  if (!Finite(size) || size == size_) return;
  size_ = size;
  ShapeChanged();
}

void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
  t.Property("radius", [](const SphereCollider& c) { return c.GetRadius(); });
  t.Method("SetRadius", &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
  // The finite test is needed beside the comparison: NaN differs from any stored radius, so it
  // would otherwise pass as a change and reach the shape.
  if (!std::isfinite(radius) || radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
  t.Property("radius", [](const CapsuleCollider& c) { return c.GetRadius(); });
  t.Property("height", [](const CapsuleCollider& c) { return c.GetHeight(); });
  t.Property("direction", [](const CapsuleCollider& c) { return c.GetDirection(); });
}

void CapsuleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height) || height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // The parameter is a plain int, so values outside the Direction enum can arrive. They are logged
  // and the old axis stays in force.
  if (axis < 0 || axis > 2) {
    GetApplication().GetLog().Error("CapsuleCollider.direction is 0, 1 or 2; " + std::to_string(axis) +
                                    " ignored on " + GetName());
    return;
  }
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

}  // namespace td
