// SPDX-License-Identifier: MIT
#pragma once
// Collision shapes attached to game objects. A collider takes part in the physics world
// while it is enabled and its object is active in the hierarchy; it belongs to the
// nearest enabled Rigidbody on its object or an ancestor, and is static otherwise.
//
// Shape values are in the object's local space and scaled by the transform's lossy scale
// (absolute values; a sphere takes the largest axis, a capsule's radius the larger of the
// two axes across it). Sizes are clamped to at least MIN_EXTENT metres.
//
// Triggers never push anything; they report overlaps through OnTriggerEnter/Stay/Exit
// with every other collider, static ones included (see PhysicsWorld.h for the rules).

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace td {

class PhysicsWorld;
class Rigidbody;
namespace physics_internal {
struct ColliderSlot;
struct WorldImpl;
}

class Collider : public Behaviour {
  TD_TYPE(Collider, Behaviour)

 public:
  static constexpr float MIN_EXTENT = 1e-4f;

  static void Register(TypeBuilder<Collider>& t);
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Local offset of the shape from the object's origin.
  Vector3 GetCenter() const { return center_; }
  void SetCenter(const Vector3& center);

  // The rigidbody this collider moves with, or null for a static collider (also null
  // while the collider is not in the world).
  Rigidbody* GetAttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // A shape value changed: the world rebuilds the shape before its next use.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_internal::WorldImpl;
  bool isTrigger_ = false;
  Vector3 center_;
  PhysicsWorld* world_ = nullptr;
  physics_internal::ColliderSlot* slot_ = nullptr;
};

class BoxCollider final : public Collider {
  TD_TYPE(BoxCollider, Collider)

 public:
  static void Register(TypeBuilder<BoxCollider>& t);
  // Full edge lengths in local units (default one metre cube).
  Vector3 GetSize() const { return size_; }
  void SetSize(const Vector3& size);

 private:
  Vector3 size_ = Vector3::One();
};

class SphereCollider final : public Collider {
  TD_TYPE(SphereCollider, Collider)

 public:
  static void Register(TypeBuilder<SphereCollider>& t);
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  TD_TYPE(CapsuleCollider, Collider)

 public:
  enum Direction { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

  static void Register(TypeBuilder<CapsuleCollider>& t);
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  // Total height including both caps; a height below two radii gives a sphere.
  float GetHeight() const { return height_; }
  void SetHeight(float height);
  int GetDirection() const { return direction_; }
  // 0 = x, 1 = y, 2 = z; other values are refused with an Error log line.
  void SetDirection(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = Y_AXIS;
};

}  // namespace td
