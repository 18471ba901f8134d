// SPDX-License-Identifier: MIT
#include "game/Car/DashboardDials.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarDashboard.h"

namespace game {

// Each LateUpdate takes speed and engine rpm from the car bound to the neighbouring dashboard,
// maps both to angles through AngleOf and rotates the needles. The angle fields are rewritten
// every time, even when a needle is absent, so values set from outside do not last.
void DashboardDials::Register(td::TypeBuilder<DashboardDials>& t) {
  t.Field("maxSpeed", &DashboardDials::maxSpeed);
  t.Field("maxRpm", &DashboardDials::maxRpm);
  t.Field("speedAngle", &DashboardDials::speedAngle);
  t.Field("rpmAngle", &DashboardDials::rpmAngle);
}

float DashboardDials::AngleOf(float value, float full) {
  // Written as !(full > 0) so a NaN scale is rejected along with zero and negative ones.
  if (!(full > 0) || !std::isfinite(value)) return ZERO_ANGLE;
  const float share = std::clamp(std::fabs(value) / full, 0.0f, 1.0f);
  // A speed of 110 on a scale of 220 gives share 0.5 and 135 - 270 * 0.5 = 0 degrees.
  return ZERO_ANGLE + (FULL_ANGLE - ZERO_ANGLE) * share;
}

void DashboardDials::LateUpdate() {
  auto* dashboard = GetComponent<td::vehicle::CarDashboard>();
  const td::vehicle::CarController* car = dashboard ? dashboard->GetCar() : nullptr;
  speedAngle = AngleOf(car ? car->speed : 0, maxSpeed);
  rpmAngle = AngleOf(car ? car->engineRPM : 0, maxRpm);
  if (td::Transform* needle = td::Alive(speedNeedle)) needle->SetLocalRotation(td::Quaternion::Euler(0, 0, speedAngle));
  if (td::Transform* needle = td::Alive(rpmNeedle)) needle->SetLocalRotation(td::Quaternion::Euler(0, 0, rpmAngle));
}

}  // namespace game
