// SPDX-License-Identifier: MIT
#include "platform/vehicle/DriverInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "platform/vehicle/VehicleSettings.h"

namespace td::vehicle {
namespace {

// Merges keyboard and on-screen controls into one set of driver commands. Read builds the commands
// from the keys first, then under MOBILE raises the pedals to the on-screen values and lets one
// on-screen source steer. Each on-screen value passes through this helper, since std::clamp alone
// would let a NaN through.
float Sane(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

}  // namespace

void DriverInput::ReleaseOnScreen() {
  onScreenGas = onScreenBrake = onScreenHandbrake = onScreenSteer = steeringWheel = tilt = 0;
}

DriverCommands DriverInput::Read() const {
  const Input& in = app_.GetInput();
  auto held = [&in](KeyCode a, KeyCode b) { return in.GetKey(a) || in.GetKey(b) ? 1.0f : 0.0f; };
  DriverCommands c;
  c.gas = held(KeyCode::UpArrow, KeyCode::W);
  c.brake = held(KeyCode::DownArrow, KeyCode::S);
  c.handbrake = in.GetKey(KeyCode::Space) ? 1.0f : 0.0f;
  const float right = held(KeyCode::RightArrow, KeyCode::D);
  const float left = held(KeyCode::LeftArrow, KeyCode::A);
  const bool steeringKey = right > 0 || left > 0;
  c.steer = right - left;

  const VehicleSettings& settings = app_.GetService<VehicleSettings>();
  if (settings.controllerType == ControllerType::MOBILE) {
    c.gas = std::max(c.gas, Sane(onScreenGas, 0, 1));
    c.brake = std::max(c.brake, Sane(onScreenBrake, 0, 1));
    c.handbrake = std::max(c.handbrake, Sane(onScreenHandbrake, 0, 1));
    // Left and right held together steer 0 but still count as a steering key, so the on-screen
    // steering stays out.
    if (!steeringKey) {
      if (settings.steeringWheelSteering) c.steer = Sane(steeringWheel, -1, 1);
      else if (settings.accelerometerSteering) c.steer = Sane(tilt, -1, 1);
      else c.steer = Sane(onScreenSteer, -1, 1);
    }
  }
  return c;
}

}  // namespace td::vehicle
