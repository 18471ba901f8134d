// SPDX-License-Identifier: MIT
#pragma once
// The drowning sequence, on a water trigger volume. When a collider of a collisionMask
// layer (the car) enters: the sinking panel shows and the car camera switches to the
// third-person view (its mode is kept). While it stays, the picture loses its colour (the
// camera's colour-correction saturation) and time slows (the time scale request
// TIME_REQUEST), both by a critically damped smoothing of smoothing time `time`, measured
// in real seconds so that the slowing itself does not stretch it; the sound's volume
// follows the time scale. When the time scale drops below timeTreshold the game stops
// (time scale 0, saturation 0), the sinking panel hides, the restart panel shows and all
// sound pauses. When the collider leaves before that, the camera mode comes back, the
// saturation goes back to its value before the water, the time scale to 1 (the request is
// withdrawn), the volume to 1 and the panels hide.
//
// The water holds the car: while it is in, its body's drag is WATER_DRAG (its own drag
// comes back when it leaves).
//
// Each entry starts from the saturation the picture had before the water and from rest
// (no smoothing velocity left over from an earlier fall). The request is withdrawn when
// the controller goes away (a restart), so the next scene never starts stopped.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "platform/vehicle/CarCamera.h"

namespace td {
class ColorCorrectionEffect;
class GameObject;
class Rigidbody;
}  // namespace td

namespace game {

class DrownController : public td::Behaviour {
  TD_TYPE(DrownController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<DrownController>& t);
  static constexpr const char* TIME_REQUEST = "drown";
  static constexpr float WATER_DRAG = 4;

  td::Ref<td::vehicle::CarCamera> cameraController;
  td::Ref<td::ColorCorrectionEffect> colorCorrection;
  float time = 5;
  float timeTreshold = 0.05f;
  int collisionMask = ~0;
  td::Ref<td::GameObject> wastedGUI;
  td::Ref<td::GameObject> restartGui;
  float colorVelocity = 0;
  float timeVelocity = 0;
  float defaultSaturation = 1;
  float currentSaturation = 1;
  td::vehicle::CameraMode cameraMode = td::vehicle::CameraMode::TPS;

  // The restart panel's button: the game runs again (the request withdrawn, sound back)
  // and the level controller restarts the level.
  void OnBtnRestart();

  bool IsSinking() const { return sinking_; }
  bool IsStopped() const { return stopped_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  bool Counts(const td::Collider* other) const;
  void SetSaturation(float value);
  float Saturation() const;
  void Leave();

  td::Ref<td::Rigidbody> sinkingBody_;
  float bodyDrag_ = 0;
  int inside_ = 0;
  bool sinking_ = false;
  bool stopped_ = false;
  float timeScale_ = 1;
};

}  // namespace game
