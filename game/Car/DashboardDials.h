// SPDX-License-Identifier: MIT
#pragma once
// The needles of the HUD dashboard's speed and rpm dials. It reads the car the dashboard
// (the vehicle package's CarDashboard on the same object) is bound to, so it shows the
// player's car whenever the dashboard does, and turns each needle about its pivot: ZERO_ANGLE
// degrees (pointing down-left) at rest, FULL_ANGLE (down-right) at maxSpeed km/h or
// maxRpm, clamped between. Reversing shows the speed's size. Without a car both needles
// rest.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td {
class Transform;
}

namespace game {

class DashboardDials final : public td::Behaviour {
  TD_TYPE(DashboardDials, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<DashboardDials>& t);

  static constexpr float ZERO_ANGLE = 135;
  static constexpr float FULL_ANGLE = -135;

  td::Ref<td::Transform> speedNeedle;
  td::Ref<td::Transform> rpmNeedle;
  float maxSpeed = 220;  // km/h at the end of the scale
  float maxRpm = 8000;

  // The needles' angles, degrees about the screen's normal (readable by tests).
  float speedAngle = ZERO_ANGLE;
  float rpmAngle = ZERO_ANGLE;

  // The angle of `value` on a scale of 0..full.
  static float AngleOf(float value, float full);

  void LateUpdate() override;
};

}  // namespace game
