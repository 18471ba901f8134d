// SPDX-License-Identifier: MIT
#pragma once
// What the driver of the controlled car asks for this frame: the keyboard (arrow keys or
// W/A/S/D for gas, brake and steering, space for the handbrake) combined with the
// on-screen controls, which write their state here (they hold a value until they change
// it). One per application; the controlled car reads it every physics step.
//
// Combination: pedals take the larger of key and on-screen value; steering takes the keys
// when a steering key is held, otherwise (MOBILE only) the steering wheel when
// steeringWheelSteering is on, else the tilt when accelerometerSteering is on, else the
// on-screen arrows. On-screen values are ignored under ControllerType::KEYBOARD.
// Non-finite on-screen values read as 0; all results are clamped to their ranges.

#include "engine/core/Service.h"

namespace td {
class Application;
}

namespace td::vehicle {

struct DriverCommands {
  float gas = 0;        // 0..1
  float brake = 0;      // 0..1
  float steer = 0;      // -1 (full left) .. 1 (full right)
  float handbrake = 0;  // 0..1
};

class DriverInput final : public Service {
 public:
  explicit DriverInput(Application& app) : app_(app) {}

  // On-screen controls (pedal buttons 0..1, arrows -1..1, wheel and tilt -1..1).
  float onScreenGas = 0;
  float onScreenBrake = 0;
  float onScreenHandbrake = 0;
  float onScreenSteer = 0;
  float steeringWheel = 0;
  float tilt = 0;
  // Releases every on-screen control (the controls' canvas went away).
  void ReleaseOnScreen();

  DriverCommands Read() const;

 private:
  Application& app_;
};

}  // namespace td::vehicle
