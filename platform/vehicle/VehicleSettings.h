// SPDX-License-Identifier: MIT
#pragma once
// Global settings of the vehicle package, one set per application: the driving-behaviour
// preset every car controller reads, where driver input comes from, and the package-wide
// driving switches. Read by the cars every physics step, so a change applies at once.

#include <cstdint>

#include "engine/core/Service.h"

namespace td::vehicle {

// DEFAULT: the package's built-in handling; CUSTOM: each car's own handling values
// (the ones configured on its controller).
enum class BehaviourPreset : int32_t { DEFAULT = 0, CUSTOM = 1 };

// Where the controlled car's driver input comes from besides the keyboard, which is read
// in every mode (a device without one simply never presses a key).
//   KEYBOARD  keys only
//   MOBILE    also the on-screen controls (DriverInput), steering by the on-screen arrows,
//             the tilt or the steering wheel as the two steering switches below choose
enum class ControllerType : int32_t { KEYBOARD = 0, MOBILE = 1 };

const char* BehaviourPresetName(BehaviourPreset preset);
const char* ControllerTypeName(ControllerType type);

// The handling values a preset stands for (see CarController for their meaning).
struct HandlingValues {
  float steerAngle;           // degrees of front-wheel lock at a standstill
  float highspeedsteerAngle;  // degrees of lock at the top speed
  float steeringSpeed;        // degrees per second the wheels turn towards the wanted lock
  float tireGrip;             // friction coefficient of the tyres
  float lateralStiffness;     // share of sideways slip a tyre removes per physics step, 0..1
  float handbrakeGrip;        // rear grip factor while the handbrake is pulled, 0..1
};

class VehicleSettings final : public Service {
 public:
  // The current application's settings, created with the defaults on first use.
  static VehicleSettings& Instance();
  // What every car drives with under the DEFAULT preset.
  static const HandlingValues& DefaultHandling();

  BehaviourPreset behaviourPreset = BehaviourPreset::DEFAULT;
  ControllerType controllerType = ControllerType::KEYBOARD;
  bool automaticReverse = true;        // the brake held at a standstill engages reverse
  bool accelerometerSteering = false;  // tilt steering (MOBILE)
  bool steeringWheelSteering = false;  // the on-screen steering wheel (MOBILE); wins over tilt
  bool keepEnginesAlive = false;       // engines keep running when the driver gets out
};

}  // namespace td::vehicle
