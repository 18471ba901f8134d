// SPDX-License-Identifier: MIT
#pragma once
// One wheel of a car: where it sits and what it does (steers, is driven, takes the
// handbrake), and what the last physics step found under it. A plain component on the
// wheel object; the car's CarController casts its suspension ray and computes its tyre
// forces, and moves the wheel object to show suspension, steering and spin.
//
// Geometry: the wheel's centre at rest is the wheel object's position when the controller
// first collects its wheels, in the car root's frame (x right, y up, z forward). The
// suspension hangs the wheel up to suspensionDistance / 2 below and above that point; a
// car standing still on flat ground settles with its wheels there.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace td {
class Collider;
}

namespace td::vehicle {

class CarWheel final : public Component {
  TD_TYPE(CarWheel, Component)

 public:
  static void Register(TypeBuilder<CarWheel>& t);

  // Designer values.
  float radius = 0.34f;    // metres
  bool steer = false;      // turns with the steering (front wheels)
  bool power = false;      // driven by the engine
  bool handbrake = false;  // locked by the handbrake (rear wheels)

  // What the last physics step found (read-only for everyone but the controller).
  bool isGrounded = false;
  float compression = 0;      // metres the spring is pushed in, 0..suspensionDistance
  float suspensionForce = 0;  // newtons along the car's up axis
  Vector3 hitPoint;           // world, where the tyre touches the ground
  Vector3 hitNormal = Vector3::Up();
  Ref<Collider> groundCollider;
  float steerAngle = 0;  // degrees, positive to the right
  float rpm = 0;         // wheel revolutions per minute, signed (forward positive)
  float spinAngle = 0;   // degrees, for the wheel's picture

  // Set by the controller when it first collects the wheel.
  Vector3 restPosition;  // wheel centre at rest, car root frame
  bool restKnown = false;
  bool IsFront() const { return restPosition.z > 0; }
};

}  // namespace td::vehicle
