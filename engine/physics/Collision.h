// SPDX-License-Identifier: MIT
#pragma once
// What a collision callback receives. Built for each receiving side: "this" is the side
// whose behaviours are called, "other" the collider it touches.

#include <vector>

#include "engine/math/Vector3.h"

namespace td {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;           // world position, midway between the two surfaces
  Vector3 normal;          // unit, pointing from the other collider towards this one
  float separation = 0;    // metres; negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Valid for the duration of the callback only: copy what you keep (as Ref<> handles).
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the rigidbody the other collider belongs to, or null
  GameObject* gameObject = nullptr;  // the other's rigidbody object, else the other collider's
  Transform* transform = nullptr;    // transform of gameObject
  // Velocity of the other side relative to this one at the contact, in metres per second,
  // taken before the step resolved the contact (a ball landing on the ground sees an
  // upward relative velocity whose length is the impact speed). Zero on exit.
  Vector3 relativeVelocity;
  // Total impulse the solver applied to this side in the step, newton-seconds.
  Vector3 impulse;
  std::vector<ContactPoint> contacts;  // empty on exit

  int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace td
