// SPDX-License-Identifier: MIT
#include "game/Driving/Gauges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "game/Level/GameController3.h"
#include "game/Profile/Constants.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

// Turns speeds and engine revolutions into needle rotations and dashboard texts. The gauges share
// one path: a value and its top go through Ratio and NeedleAngle to degrees, and SetNeedle writes
// them negated to the needle's local z, doing nothing for a null needle. The two single gauges
// drive their own transform in Update and can look up the player's car through the tagged level
// object, while the dashboard reads the vehicle controller it holds in LateUpdate. The registered
// angle properties undo or skip the negation, so they report gauge degrees.
void SetNeedle(td::Transform* needle, float angle) {
  if (needle) needle->SetLocalEulerAngles(td::Vector3(0, 0, -angle));
}

// The share of the scale, 0 to 1, with the sign dropped: -30 of 150 gives 0.2 and 200 of 150 gives
// 1. A zero top or a quotient that is not finite gives 0, because a NaN would pass through clamp
// and reach the needle's rotation.
float Ratio(float value, float top) {
  if (!(top != 0)) return 0;
  const float t = std::fabs(value / top);
  return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// For -90 to 180 degrees, 75 of 150 gives -90 + 270 x 0.5 = 45. The minimum may be above the
// maximum; the needle then sweeps the other way.
float NeedleAngle(float value, float top, float minAngle, float maxAngle) {
  return minAngle + (maxAngle - minAngle) * Ratio(value, top);
}

// ---- Speedometr --------------------------------------------------------------------------

void Speedometr::Register(td::TypeBuilder<Speedometr>& t) {
  t.Field("currentSpeed", &Speedometr::currentSpeed);
  t.Field("topSpeed", &Speedometr::topSpeed);
  t.Field("minAnglePointer", &Speedometr::minAnglePointer);
  t.Field("maxAnglePointer", &Speedometr::maxAnglePointer);
  t.Field("showSpeedCounter", &Speedometr::showSpeedCounter);
  t.Property("needleAngle", [](const Speedometr& s) { return s.NeedleAngleNow(); });
  t.Property("hasCar", [](const Speedometr& s) { return static_cast<bool>(td::Alive(s.car)); });
}

float Speedometr::NeedleAngleNow() const {
  return NeedleAngle(currentSpeed, topSpeed, static_cast<float>(minAnglePointer), static_cast<float>(maxAnglePointer));
}

// The cached car is used while it lives, so the tag search runs only when there is none. A null
// result is normal before the car exists; callers must check for it.
td::Transform* Speedometr::FindCar() {
  if (td::Transform* c = td::Alive(car)) return c;
  td::GameObject* main = td::GameObject::FindWithTag(Constants::MAIN_TAG);
  GameController3* level = main ? main->GetComponent<GameController3>() : nullptr;
  car = level ? level->GetPlayerCar() : nullptr;
  return td::Alive(car);
}

void Speedometr::Start() { FindCar(); }

void Speedometr::Update() {
  // The counter runs 1, 2, 3 and measures on 3, then starts again from 0. The car search sits
  // inside this branch, so a missing car costs one search in three frames.
  if (++showSpeedCounter > MEASURE_EVERY - 1) {
    showSpeedCounter = 0;
    td::Transform* c = FindCar();
    td::Rigidbody* body = c ? c->gameObject()->GetComponent<td::Rigidbody>() : nullptr;
    if (body) {
      const td::Vector3 v = body->GetVelocity();
      // Projecting on the car's own axes leaves out the part along its up direction. 3 m/s forward
      // and 4 m/s sideways make 5 m/s, and x 3.6 gives 18 km/h.
      const td::Vector2 ground(td::Vector3::Dot(v, c->GetForward()), td::Vector3::Dot(v, c->GetRight()));
      currentSpeed = ground.Magnitude() * 3.6f;
    }
  }
  SetNeedle(transform(), NeedleAngleNow());
}

// ---- Tachometr ---------------------------------------------------------------------------

void Tachometr::Register(td::TypeBuilder<Tachometr>& t) {
  t.Field("CurrentRPM", &Tachometr::CurrentRPM);
  t.Field("topRPM", &Tachometr::topRPM);
  t.Property("needleAngle", [](const Tachometr& s) {
    return NeedleAngle(s.CurrentRPM, s.topRPM, static_cast<float>(s.minAnglePointer),
                       static_cast<float>(s.maxAnglePointer));
  });
}

void Tachometr::Update() {
  // Without the flag CurrentRPM is left as its owner wrote it; with it, that value is overwritten
  // every frame.
  if (followPlayerCar) {
    td::GameObject* main = td::GameObject::FindWithTag(Constants::MAIN_TAG);
    GameController3* level = main ? main->GetComponent<GameController3>() : nullptr;
    td::vehicle::CarController* car = level ? td::Alive(level->carController) : nullptr;
    CurrentRPM = car ? car->engineRPM : 0;
  }
  SetNeedle(transform(), NeedleAngle(CurrentRPM, topRPM, static_cast<float>(minAnglePointer),
                                     static_cast<float>(maxAnglePointer)));
}

// ---- Dashboard ---------------------------------------------------------------------------

void Dashboard::Register(td::TypeBuilder<Dashboard>& t) {
  t.Field("speedMultiplier", &Dashboard::speedMultiplier);
  t.Property("rpmText", [](const Dashboard& d) {
    td::Text* text = d.tahometer.uiPresentation.Get();
    return text ? text->text : std::string();
  });
  t.Property("speedText", [](const Dashboard& d) {
    td::Text* text = d.speedometer.uiPresentation.Get();
    return text ? text->text : std::string();
  });
  t.Property("speedNeedleAngle", [](const Dashboard& d) {
    td::Transform* needle = d.speedometer.transform.Get();
    // Reading Euler angles back can give 315 for a needle set to -45. DeltaAngle brings that to
    // -45, and the minus sign returns the gauge's 45.
    return needle ? -td::Mathf::DeltaAngle(0, needle->GetLocalEulerAngles().z) : 0.0f;
  });
}

std::string Dashboard::RpmText(float engineRpm) { return td::Format("{0} rpm", engineRpm); }

std::string Dashboard::SpeedText(float speed, float multiplier) {
  const float shown = std::fabs(speed * multiplier);
  // Infinity and NaN are caught before the cast, and the cap of 1e9 keeps the value within
  // int64_t; converting an out-of-range float to an integer is undefined. A speed of -12.7 with
  // multiplier 1 shows as 12.
  if (!std::isfinite(shown)) return "0";
  return td::Format("{0}", static_cast<int64_t>(std::trunc(std::min(shown, 1e9f))));
}

void Dashboard::Start() {
  // A controller assigned beforehand wins; the one on this object is only the fallback.
  if (!td::Alive(carController)) carController = GetComponent<td::vehicle::CarController>();
}

void Dashboard::LateUpdate() {
  td::vehicle::CarController* c = td::Alive(carController);
  if (!c) return;
  // The top comes from the car itself, so the same dial fits cars with different limits. Needle
  // and text are checked separately, and either works without the other.
  SetNeedle(td::Alive(tahometer.transform), NeedleAngle(c->engineRPM, c->maxEngineRPM, tahometer.minAngle, tahometer.maxAngle));
  if (td::Text* text = td::Alive(tahometer.uiPresentation)) text->text = RpmText(c->engineRPM);
  SetNeedle(td::Alive(speedometer.transform), NeedleAngle(c->speed, c->maxspeed, speedometer.minAngle, speedometer.maxAngle));
  if (td::Text* text = td::Alive(speedometer.uiPresentation)) text->text = SpeedText(c->speed, speedMultiplier);
}

}  // namespace game
