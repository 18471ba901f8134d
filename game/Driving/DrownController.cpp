// SPDX-License-Identifier: MIT
#include "game/Driving/DrownController.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TimeScaleRequests.h"
#include "engine/math/Mathf.h"
#include "platform/vehicle/CarController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ColorCorrection.h"
#include "game/Level/GameController3.h"

namespace game {

using td::Show;

// Runs the sinking as a small state machine: idle, sinking, stopped. The first counted collider to
// enter starts it, Update eases colour and time towards zero, and the last one to leave undoes it
// through Leave. What entry overrides (drag, camera mode) is saved first so that Leave can put it
// back. The time scale is changed only through a named request, which leaving, restarting and
// disabling each release.
void DrownController::Register(td::TypeBuilder<DrownController>& t) {
  t.Field("time", &DrownController::time);
  t.Field("timeTreshold", &DrownController::timeTreshold);
  t.Field("collisionMask", &DrownController::collisionMask);
  t.Field("defaultSaturation", &DrownController::defaultSaturation);
  t.Field("currentSaturation", &DrownController::currentSaturation);
  t.Method("OnBtnRestart", &DrownController::OnBtnRestart);
  t.Property("IsSinking", [](const DrownController& d) { return d.IsSinking(); });
  t.Property("IsStopped", [](const DrownController& d) { return d.IsStopped(); });
  t.Property("saturation", [](const DrownController& d) { return d.Saturation(); });
  t.Property("timeScale", [](const DrownController&) { return td::Time::GetTimeScale(); });
}

// Without an effect this reads 1, so defaultSaturation still gets a usable value and the rest of
// the sequence runs unchanged.
float DrownController::Saturation() const {
  const td::ColorCorrectionEffect* effect = colorCorrection.Get();
  return effect ? effect->saturation : 1.0f;
}

void DrownController::SetSaturation(float value) {
  if (td::ColorCorrectionEffect* effect = td::Alive(colorCorrection)) effect->saturation = value;
}

bool DrownController::Counts(const td::Collider* other) const {
  return other && td::Physics::IsMaskContainsLayer(collisionMask, other->gameObject()->GetLayer());
}

void DrownController::OnEnable() {
  // Sampled before any sinking has drained the colour; this is the value each entry starts from
  // and Leave restores.
  defaultSaturation = currentSaturation = Saturation();
  Show(wastedGUI, false);
  Show(restartGui, false);
  td::AudioListener::SetVolume(td::Time::GetTimeScale());
  // The listener's pause and volume are global, so a pause from an earlier stop is lifted here.
  td::AudioListener::SetPause(false);
}

void DrownController::OnDisable() {
  if (auto* requests = GetApplication().FindService<td::TimeScaleRequests>()) requests->Release(TIME_REQUEST);
}

void DrownController::OnTriggerEnter(td::Collider* other) {
  // Counts the colliders inside, so a car made of several starts the sequence once. With two, the
  // count goes 0 to 1 (start) and 1 to 2 (ignored); on the way out 2 to 1 is ignored and 1 to 0
  // calls Leave. Colliders on other layers never reach the counter.
  if (!Counts(other) || inside_++ > 0) return;
  sinking_ = true;
  stopped_ = false;
  // From the picture's own colours and from rest, whatever an earlier fall left.
  currentSaturation = defaultSaturation;
  SetSaturation(defaultSaturation);
  colorVelocity = timeVelocity = 0;
  timeScale_ = 1;
  if (td::Rigidbody* body = other->GetAttachedRigidbody()) {
    sinkingBody_ = body;
    // The body's own drag has to be read before the next line replaces it.
    bodyDrag_ = body->GetDrag();
    body->SetDrag(WATER_DRAG);
  }
  Show(wastedGUI, true);
  if (td::vehicle::CarCamera* camera = td::Alive(cameraController)) {
    cameraMode = camera->cameraMode;
    camera->ChangeCamera(td::vehicle::CameraMode::TPS);
  }
}

void DrownController::OnTriggerExit(td::Collider* other) {
  if (!Counts(other) || inside_ == 0 || --inside_ > 0) return;
  Leave();
}

void DrownController::Leave() {
  sinking_ = stopped_ = false;
  if (td::Rigidbody* body = td::Alive(sinkingBody_)) body->SetDrag(bodyDrag_);
  sinkingBody_ = nullptr;
  if (td::vehicle::CarCamera* camera = td::Alive(cameraController)) camera->ChangeCamera(cameraMode);
  SetSaturation(defaultSaturation);
  currentSaturation = defaultSaturation;
  GetApplication().GetService<td::TimeScaleRequests>().Release(TIME_REQUEST);
  td::AudioListener::SetVolume(1);
  Show(wastedGUI, false);
  Show(restartGui, false);
  td::AudioListener::SetPause(false);
}

void DrownController::OnBtnRestart() {
  GetApplication().GetService<td::TimeScaleRequests>().Release(TIME_REQUEST);
  td::AudioListener::SetPause(false);
  td::AudioListener::SetVolume(1);
  if (GameController3* level = GetApplication().FindObjectOfType<GameController3>()) level->OnBtnRestart();
}

void DrownController::Update() {
  if (!sinking_ || stopped_) return;
  // Unscaled time, because the scaled delta shrinks with the very time scale being lowered here.
  const float dt = td::Time::UnscaledDeltaTime();
  const float inf = std::numeric_limits<float>::infinity();
  currentSaturation = td::Mathf::SmoothDamp(currentSaturation, 0, colorVelocity, time, inf, dt);
  timeScale_ = td::Mathf::SmoothDamp(timeScale_, 0, timeVelocity, time, inf, dt);
  auto& requests = GetApplication().GetService<td::TimeScaleRequests>();
  // The smoothing only creeps towards 0, so the threshold decides the end: with 0.05, time snaps
  // to a full stop once it runs below a twentieth of normal speed.
  if (timeScale_ < timeTreshold) {
    stopped_ = true;
    timeScale_ = 0;
    currentSaturation = 0;
    Show(wastedGUI, false);
    Show(restartGui, true);
    td::AudioListener::SetPause(true);
  }
  // Placed after the threshold test so that the stopping frame requests exactly 0. Later frames
  // return early, and that request holds until it is released. The max keeps a negative scale from
  // being requested.
  requests.Request(TIME_REQUEST, std::max(timeScale_, 0.0f));
  SetSaturation(currentSaturation);
  td::AudioListener::SetVolume(timeScale_);
}

}  // namespace game
