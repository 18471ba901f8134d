// SPDX-License-Identifier: MIT
#pragma once
// Needle gauges. A needle's angle is lerp(min, max, |value / top|), clamped to the ends,
// set as the local rotation (0, 0, -angle).
//
// Speedometr: the player's car's speed over the ground (its body's velocity on the car's
// forward and right directions, km/h; vertical motion does not count), measured every third
// frame and drawn every frame. The car is asked of the level controller (the object tagged
// "MAIN") until there is one and again whenever it has gone, so a car that spawns after the
// gauge started, or a new car after a room switch, is read.
// Tachometr: CurrentRPM, written by whoever owns the gauge (or, with followPlayerCar, the
// engine speed of the level's player car).
// Dashboard (on a car, beside its vehicle controller): after the frame's updates, the
// engine-speed needle and text ("{0} rpm") and the road-speed needle and text (whole km/h,
// × speedMultiplier, truncated toward zero); a missing needle or text is skipped; the
// barometer is not driven.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td {
class Text;
class Transform;
}  // namespace td
namespace td::vehicle {
class CarController;
}

namespace game {

// The needle rule shared by the gauges: degrees for `value` of `top`.
float NeedleAngle(float value, float top, float minAngle, float maxAngle);

class Speedometr : public td::Behaviour {
  TD_TYPE(Speedometr, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Speedometr>& t);
  // Frames between two measurements.
  static constexpr int MEASURE_EVERY = 3;

  float currentSpeed = 0;  // km/h
  float topSpeed = 150;
  int minAnglePointer = -90;
  int maxAnglePointer = 180;
  int showSpeedCounter = 0;
  td::Ref<td::Transform> car;

  float NeedleAngleNow() const;

  void Start() override;
  void Update() override;

 private:
  td::Transform* FindCar();
};

class Tachometr : public td::Behaviour {
  TD_TYPE(Tachometr, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Tachometr>& t);

  float CurrentRPM = 0;
  float topRPM = 8000;
  // Set by a scene that wants the needle to show the player's car's engine: CurrentRPM is
  // then read from it each frame (no car: 0).
  bool followPlayerCar = false;
  int minAnglePointer = -90;
  int maxAnglePointer = 180;

  void Update() override;
};

struct DeviceConfig {
  td::Ref<td::Transform> transform;  // the needle (may be absent)
  td::Ref<td::Text> uiPresentation;  // may be absent
  float minAngle = 0;
  float maxAngle = 180;
};

class Dashboard : public td::Behaviour {
  TD_TYPE(Dashboard, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Dashboard>& t);

  DeviceConfig tahometer;
  DeviceConfig speedometer;
  DeviceConfig barometer;
  float speedMultiplier = 1;
  td::Ref<td::vehicle::CarController> carController;

  static std::string RpmText(float engineRpm);
  static std::string SpeedText(float speed, float multiplier);

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
