// SPDX-License-Identifier: MIT
#pragma once
// Camera behaviours around the vehicle package's cameras.
//
// MouseOrbitImproved (on a camera; the menu's and the garage's views): orbits `target` at
// `distance`. Without a recent touch and with autoRotate it turns by itself, xSpeed x 0.002
// degrees a frame (0.35 with the default: a fixed step, so faster at higher frame rates).
// UpdateCameraPosition reads this frame's touches: one moving finger turns it (x and y by
// the finger's movement x xSpeed / ySpeed x 0.02), two fingers pinch the distance (by the
// fingers' relative movement x pinchSpeed / 10, out while they spread, in while they close;
// clamped to minDistance..maxDistance) and either marks a manual period of `delay` seconds of
// frame time, after which it turns by itself again. The pitch is held to yMinLimit..yMaxLimit;
// yaw and pitch ease toward their targets by frame time x 10.
//
// OrbitDragArea (on a screen area under the controls): hands its drags to `orbit`: touches
// to UpdateCameraPosition once a frame (each finger drags on its own, and a pinch is both of
// them), a mouse drag to DragBy. So a finger that starts on a button or slider over the view works
// that control and never also turns the view. While the area is hidden (another screen is
// up) the orbit holds still: no idle turn under a screen that is not the view's; its own
// AutoRotate comes back with the area.
//
// WallClip (on a camera, after the frame's updates): casts from the target toward the
// camera and moves the camera to the nearest hit that is not a trigger and not on a body
// tagged dontClipTag ("Player": the player's own car never clips its camera). With
// followPlayerCar its target is the player's car (its view pivot, else its root) from the
// player's car events, and none once the car is released.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "game/Car/PlayerCarEvents.h"
#include "engine/math/Vector2.h"

namespace td {
class Transform;
}

namespace game {

class MouseOrbitImproved : public td::Behaviour {
  TD_TYPE(MouseOrbitImproved, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MouseOrbitImproved>& t);

  bool useTouch = true;
  bool autoRotate = true;
  td::Ref<td::Transform> target;
  float distance = 1.5f;
  float xSpeed = 175;
  float ySpeed = 75;
  float pinchSpeed = 1;
  float lastDist = 0;
  float curDist = 0;
  int yMinLimit = 10;
  int yMaxLimit = 80;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  float x = 0;
  float y = 0;
  float targetX = 0;
  float targetY = 0;
  td::Touch touch;
  bool isManualRotate = false;
  float startTime = 0;
  float endTime = 0;
  float delay = 5;

  // Yaw then pitch, degrees; the yaw is taken the short way round from where it is.
  void SetAngle(td::Vector2 angle);
  void UpdateCameraPosition();
  // A one-finger turn by `delta` pixels from a pointer that is not a touch (a mouse drag).
  void DragBy(td::Vector2 delta);
  // Adds or subtracts 360 once when beyond ±360, then clamps.
  static float ClampAngle(float angle, float min, float max);
  // The target angle from current to wanted: wanted when within 180, else (wanted + 360) mod 360.
  static float TargetAngle(float current, float wanted);

  void Start() override;
  void Update() override;

 private:
  void Turn(td::Vector2 delta);
  void MarkManual();
};

class OrbitDragArea : public td::Behaviour, public td::IDragHandler {
  TD_TYPE(OrbitDragArea, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<OrbitDragArea>& t);

  td::Ref<MouseOrbitImproved> orbit;

  void OnDrag(td::PointerEventData& data) override;
  void OnEnable() override { HoldOrbit(false); }
  void OnDisable() override { HoldOrbit(true); }

 private:
  void HoldOrbit(bool hold);
  uint64_t readFrame_ = 0;  // 1 + the frame whose touches were last read
  bool held_ = false;
  bool heldAutoRotate_ = true;
};

class WallClip : public td::Behaviour {
  TD_TYPE(WallClip, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<WallClip>& t);

  td::Ref<td::Transform> target;
  std::string dontClipTag = "Player";
  bool followPlayerCar = false;

  void WallClipEnable(bool enabled) { SetEnabled(enabled); }
  void SetTarget(td::Transform* newTarget) { target = newTarget; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnPlayerCar(const PlayerCarEvent& e);
  PlayerCarFollower follower_;
};

}  // namespace game
