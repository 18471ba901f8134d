// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarWheel.h"

#include "engine/physics/Collider.h"

namespace td::vehicle {

// Publishes nine of the wheel's fields by name, both designer values and results of the physics
// step; the contact point, its normal and collider, the spin angle and the rest position stay
// unregistered.
void CarWheel::Register(TypeBuilder<CarWheel>& t) {
  t.Field("radius", &CarWheel::radius);
  t.Field("steer", &CarWheel::steer);
  t.Field("power", &CarWheel::power);
  t.Field("handbrake", &CarWheel::handbrake);
  t.Field("isGrounded", &CarWheel::isGrounded);
  t.Field("compression", &CarWheel::compression);
  t.Field("suspensionForce", &CarWheel::suspensionForce);
  t.Field("steerAngle", &CarWheel::steerAngle);
  t.Field("rpm", &CarWheel::rpm);
}

}  // namespace td::vehicle
