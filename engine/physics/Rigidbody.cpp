// SPDX-License-Identifier: MIT
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace td {

using namespace physics_internal;

namespace {
// Links game code to a Bullet body: settings are kept in fields, while velocities and forces go
// straight to the body. Entering and leaving the world happens in OnEnable and OnDisable; as long
// as slot_ is null, velocities wait in the pending fields and forces are dropped. Setters for
// mass, gravity, constraints, kinematic state and centre of mass report to the world through
// PropertiesChanged. Force calls run PrepareWorld first, so that moves and rebuilds still waiting
// reach the body before it is pushed, and then test slot_ again because that sync may change it.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Maps NaN, both infinities and negatives to 0, so an infinite drag becomes no drag rather than a
// very large one.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.f; }
}  // namespace

void Rigidbody::Register(TypeBuilder<Rigidbody>& t) {
  // Properties are given getters only; changes go through the methods registered below. "speed" is
  // computed from the velocity on each read.
  t.Property("mass", [](const Rigidbody& r) { return r.GetMass(); });
  t.Property("isKinematic", [](const Rigidbody& r) { return r.IsKinematic(); });
  t.Property("useGravity", [](const Rigidbody& r) { return r.GetUseGravity(); });
  t.Property("isSleeping", [](const Rigidbody& r) { return r.IsSleeping(); });
  t.Property("speed", [](const Rigidbody& r) { return r.GetVelocity().Magnitude(); });
  t.Method("SetMass", &Rigidbody::SetMass);
  t.Method("SetIsKinematic", &Rigidbody::SetIsKinematic);
  t.Method("SetUseGravity", &Rigidbody::SetUseGravity);
  t.Method("Sleep", &Rigidbody::Sleep);
  t.Method("WakeUp", &Rigidbody::WakeUp);
}

Rigidbody::~Rigidbody() {
  if (world_ && slot_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() { GetApplication().GetService<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::PropertiesChanged(bool rebuild) {
  // Outside a world there is nobody to tell; the new value simply stays in its field.
  if (world_) world_->BodyChanged(*this, rebuild);
}

// Inline in this file: every read and push starts here.
inline void Rigidbody::PrepareWorld() const {
  if (!world_) return;
  // A car's force pass reads and pushes its body a dozen times in a row: while no
  // transform changed since this body was last synced and no rebuild waits, it is as
  // synced.
  const WorldImpl& w = world_->Internal();
  // The change count is shared by the whole application, so moving an unrelated transform also
  // sends the next call down the slow path.
  if (slot_ && slot_->syncedAtChange == w.app.TransformChangeCount() && w.Prepared()) return;
  SyncWithWorld();
}

void Rigidbody::SyncWithWorld() const {
  WorldImpl& w = world_->Internal();
  // Read before any work, so that a transform change made during the sync itself shows up in the
  // comparison at the end.
  const uint64_t changes = w.app.TransformChangeCount();
  // Structure first, then this body's pose if code moved it since the last sync.
  world_->Prepare();
  // Prepare may have changed slot_, hence the test here rather than before it. The second Prepare
  // handles structural work the poll may have left waiting.
  if (slot_) world_->Internal().PollBody(slot_);
  if (world_) world_->Prepare();
  // Stamped only if nothing moved meanwhile: 41 before and 41 after stores 41, but 41 before and
  // 43 after stores nothing, so the next call syncs again.
  if (slot_ && w.app.TransformChangeCount() == changes) slot_->syncedAtChange = changes;
}

void Rigidbody::SetMass(float mass) {
  // Must come before the clamp: std::clamp hands a NaN back unchanged, as all its comparisons are
  // false. Zero and negative masses do pass and end up as MIN_MASS.
  if (!std::isfinite(mass)) return;
  mass = std::clamp(mass, MIN_MASS, MAX_MASS);
  if (mass == mass_) return;
  mass_ = mass;
  PropertiesChanged(false);
}

// Unlike mass or gravity, drag is stored without a PropertiesChanged call.
void Rigidbody::SetDrag(float drag) { drag_ = NonNegative(drag); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = NonNegative(drag); }

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  PropertiesChanged(false);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Changing the kinematic state asks for a rebuild, as the centre of mass setters do; mass,
  // gravity and constraints pass false.
  PropertiesChanged(true);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  // Touches the three rotation bits only, so frozen position axes stay as they were.
  SetConstraints(freeze ? (constraints_ | FREEZE_ROTATION) : (constraints_ & ~unsigned(FREEZE_ROTATION)));
}

void Rigidbody::SetConstraints(unsigned constraints) {
  // Drops bits outside the known flags before comparing, so a call that differs only in unknown
  // bits counts as no change.
  constraints &= FREEZE_ALL;
  if (constraints == constraints_) return;
  constraints_ = constraints;
  PropertiesChanged(false);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = NonNegative(radiansPerSecond); }

Vector3 Rigidbody::GetVelocity() const {
  if (!slot_) return pendingVelocity_;
  return FromBt(slot_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (!Finite(velocity)) return;
  if (!slot_) {
    pendingVelocity_ = velocity;
    return;
  }
  if (isKinematic_) return;
  slot_->body->setLinearVelocity(ToBt(velocity));
  // A sleeping body is not integrated, so without this the new velocity would have no effect until
  // something else woke it.
  slot_->body->activate(true);
}

Vector3 Rigidbody::GetAngularVelocity() const {
  if (!slot_) return pendingAngularVelocity_;
  return FromBt(slot_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (!Finite(radiansPerSecond)) return;
  if (!slot_) {
    pendingAngularVelocity_ = radiansPerSecond;
    return;
  }
  if (isKinematic_) return;
  slot_->body->setAngularVelocity(ToBt(radiansPerSecond));
  slot_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // The same sum Bullet makes, v + w x r, with r measured from the world centre of mass. With v =
  // 0, w = (0, 2, 0) and r = (3, 0, 0) the result is (0, 0, -6).
  if (!slot_) return pendingVelocity_ + Vector3::Cross(pendingAngularVelocity_, worldPoint - GetWorldCenterOfMass());
  PrepareWorld();
  btRigidBody* body = slot_->body.get();
  // Despite its name, the Bullet call wants an offset from the centre of mass along world axes,
  // not a point in the body's local frame.
  return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!slot_ || isKinematic_ || !Finite(force)) return;
  PrepareWorld();
  if (!slot_) return;
  btRigidBody* body = slot_->body.get();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::FORCE: body->applyCentralForce(f); break;
    case ForceMode::ACCELERATION: body->applyCentralForce(f * mass_); break;
    case ForceMode::IMPULSE: body->applyCentralImpulse(f); break;
    // setLinearVelocity ignores the linear factor, which the other three calls apply themselves;
    // multiplying by it here keeps frozen axes still.
    case ForceMode::VELOCITY_CHANGE: body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor()); break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(transform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  if (!slot_ || isKinematic_ || !Finite(force) || !Finite(worldPosition)) return;
  PrepareWorld();
  if (!slot_) return;
  btRigidBody* body = slot_->body.get();
  btVector3 f = ToBt(force);
  // Bullet takes the lever arm from the centre of mass. It is computed after PrepareWorld so that
  // it uses the synced pose.
  btVector3 arm = ToBt(worldPosition) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::FORCE: body->applyForce(f, arm); break;
    case ForceMode::ACCELERATION: body->applyForce(f * mass_, arm); break;
    case ForceMode::IMPULSE: body->applyImpulse(f, arm); break;
    // Scaling by mass cancels Bullet's division by it: with mass 2 and f = 3 the impulse is 6 and
    // the linear velocity changes by 3. The spin still depends on the inertia.
    case ForceMode::VELOCITY_CHANGE: body->applyImpulse(f * mass_, arm); break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!slot_ || isKinematic_ || !Finite(torque)) return;
  PrepareWorld();
  if (!slot_) return;
  btRigidBody* body = slot_->body.get();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::FORCE: body->applyTorque(t); break;
    // Collected in the slot instead of passed to applyTorque, which would treat it as a torque and
    // divide it by the inertia.
    case ForceMode::ACCELERATION: slot_->angularAcceleration += t; break;
    case ForceMode::IMPULSE: body->applyTorqueImpulse(t); break;
    case ForceMode::VELOCITY_CHANGE:
      body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
      break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(transform()->TransformDirection(localTorque), mode);
}

Vector3 Rigidbody::GetPosition() const { return transform()->GetPosition(); }
void Rigidbody::SetPosition(const Vector3& position) {
  // Writes the transform only; the simulated body takes the pose over at the next sync.
  if (Finite(position)) transform()->SetPosition(position);
}
Quaternion Rigidbody::GetRotation() const { return transform()->GetRotation(); }
void Rigidbody::SetRotation(const Quaternion& rotation) {
  if (std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) && std::isfinite(rotation.w))
    transform()->SetRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Only remembers the target: GetPosition keeps returning the old pose until a step uses it, and
  // a later call replaces an earlier one.
  if (Finite(position)) movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) && std::isfinite(rotation.w))
    moveRotation_ = rotation.Normalized();
}

void Rigidbody::Sleep() {
  if (!slot_ || isKinematic_) return;
  PrepareWorld();
  if (!slot_) return;
  btRigidBody* body = slot_->body.get();
  // Both velocities are cleared before the state changes, so the body does not resume its old
  // motion when it wakes.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (slot_ && !isKinematic_) slot_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return slot_ && !isKinematic_ && slot_->inWorld && !slot_->body->isActive();
}

Vector3 Rigidbody::GetCenterOfMass() const {
  // A centre set by code wins and needs no sync; otherwise the value comes from the slot, or is
  // zero when there is none.
  if (centerOfMass_) return *centerOfMass_;
  if (!slot_) return Vector3::Zero();
  PrepareWorld();
  return slot_ ? FromBt(slot_->com) : Vector3::Zero();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  if (!Finite(local)) return;
  centerOfMass_ = local;
  PropertiesChanged(true);
}

void Rigidbody::ResetCenterOfMass() {
  if (!centerOfMass_) return;
  centerOfMass_.reset();
  PropertiesChanged(true);
}

Vector3 Rigidbody::GetWorldCenterOfMass() const {
  Vector3 local = GetCenterOfMass();
  // Scale is left out because the local offset is already in metres. At position (10, 0, 0),
  // turned 180 degrees about z, a local (0, 1, 0) gives (10, -1, 0).
  return transform()->GetPosition() + transform()->GetRotation() * local;
}

}  // namespace td
