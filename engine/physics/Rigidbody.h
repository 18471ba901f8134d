// SPDX-License-Identifier: MIT
#pragma once
// A body moved by the physics world. Its object's colliders and those of its descendants
// (down to the next Rigidbody) move with it as one rigid shape.
//
// Truth between steps:
//   dynamic    the simulation; its transform is written back after each step. Moving the
//              transform (or a parent) by code teleports the body at the next sync and
//              keeps its velocity.
//   kinematic  the transform. MovePosition/MoveRotation move it through the next step
//              with a velocity, so it pushes dynamic bodies; setting the transform
//              teleports it (no velocity).
// Added at run time, it takes over the colliders below it at the next sync. Disabled or
// destroyed, its colliders become static (or join an ancestor's rigidbody).
//
// Units: metres, kilograms, seconds; angular values in radians (per second).

#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td {

class PhysicsWorld;
namespace physics_internal {
struct BodySlot;
struct WorldImpl;
}

enum class ForceMode {
  FORCE,            // newtons, applied over the next step
  ACCELERATION,     // metres per second squared over the next step, ignoring mass
  IMPULSE,          // newton-seconds, applied at once
  VELOCITY_CHANGE,  // metres per second, applied at once, ignoring mass
};

// Freezes along or about world axes.
enum RigidbodyConstraints : unsigned {
  CONSTRAINTS_NONE = 0,
  FREEZE_POSITION_X = 1 << 1,
  FREEZE_POSITION_Y = 1 << 2,
  FREEZE_POSITION_Z = 1 << 3,
  FREEZE_ROTATION_X = 1 << 4,
  FREEZE_ROTATION_Y = 1 << 5,
  FREEZE_ROTATION_Z = 1 << 6,
  FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
  FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
  FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

class Rigidbody final : public Behaviour {
  TD_TYPE(Rigidbody, Behaviour)

 public:
  static constexpr float MIN_MASS = 1e-7f;
  static constexpr float MAX_MASS = 1e9f;

  static void Register(TypeBuilder<Rigidbody>& t);
  ~Rigidbody() override;

  // Kilograms, clamped to [MIN_MASS, MAX_MASS]; a non-finite value is ignored.
  float GetMass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular drag per second: each step scales the velocity by
  // 1 / (1 + drag * dt). Negative or non-finite values read as 0.
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool GetUseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool GetFreezeRotation() const { return (constraints_ & FREEZE_ROTATION) == FREEZE_ROTATION; }
  void SetFreezeRotation(bool freeze);
  unsigned GetConstraints() const { return constraints_; }
  void SetConstraints(unsigned constraints);
  // Radians per second; the angular speed is clamped to it after each step (default 7).
  float GetMaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  // World space. Setting wakes the body; a kinematic body ignores it (its motion comes
  // from MovePosition). Values set while the body is not in the world are applied when
  // it enters.
  Vector3 GetVelocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 GetAngularVelocity() const;
  void SetAngularVelocity(const Vector3& radiansPerSecond);
  // Velocity of the body at a world point (linear plus angular part).
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Forces act on dynamic bodies in the world only (ignored otherwise) and wake them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::FORCE);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::FORCE);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::FORCE);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::FORCE);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::FORCE);

  // The body's pose is its transform's world pose. Setting it teleports (see above).
  Vector3 GetPosition() const;
  void SetPosition(const Vector3& position);
  Quaternion GetRotation() const;
  void SetRotation(const Quaternion& rotation);
  // Moves to the pose during the next physics step: kinematic bodies sweep there with
  // the matching velocity; dynamic bodies are placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Centre of mass relative to the transform's position, in the transform's rotation
  // frame, metres. Computed from the colliders (volume-weighted) unless set.
  Vector3 GetCenterOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 GetWorldCenterOfMass() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_internal::WorldImpl;
  void PropertiesChanged(bool rebuild);
  void PrepareWorld() const;
  void SyncWithWorld() const;  // PrepareWorld's slow path

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  unsigned constraints_ = CONSTRAINTS_NONE;
  float maxAngularVelocity_ = 7;
  std::optional<Vector3> centerOfMass_;
  // Held while the body is outside the world.
  Vector3 pendingVelocity_;
  Vector3 pendingAngularVelocity_;
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
  PhysicsWorld* world_ = nullptr;
  physics_internal::BodySlot* slot_ = nullptr;
};

}  // namespace td
