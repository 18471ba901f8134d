// SPDX-License-Identifier: MIT
#include "game/Driving/OrbitCameras.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

// ---- MouseOrbitImproved ------------------------------------------------------------------

void MouseOrbitImproved::Register(td::TypeBuilder<MouseOrbitImproved>& t) {
  t.Method("UpdateCameraPosition", &MouseOrbitImproved::UpdateCameraPosition);
  t.Field("UseTouch", &MouseOrbitImproved::useTouch);
  t.Field("AutoRotate", &MouseOrbitImproved::autoRotate);
  t.Field("distance", &MouseOrbitImproved::distance);
  t.Field("x", &MouseOrbitImproved::x);
  t.Field("y", &MouseOrbitImproved::y);
  t.Field("targetX", &MouseOrbitImproved::targetX);
  t.Field("targetY", &MouseOrbitImproved::targetY);
  t.Field("isManualRotate", &MouseOrbitImproved::isManualRotate);
  t.Field("delay", &MouseOrbitImproved::delay);
}

// With limits 10 and 80, 400 becomes 40 and stays, while -5 is simply raised to 10.
float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

// A negative angle far from the current one is lifted by a turn: from 200 to -90 gives 270, 70
// degrees of travel in place of 290.
float MouseOrbitImproved::TargetAngle(float current, float wanted) {
  return std::fabs(current - wanted) <= 180 ? wanted : std::fmod(wanted + 360, 360.0f);
}

void MouseOrbitImproved::SetAngle(td::Vector2 angle) {
  // Drags and the idle turn wind the yaw up past a turn; unwinding the current and wanted
  // yaw together changes nothing on screen and keeps the camera from spinning whole turns
  // back to the angle asked for.
  const float turns = std::floor(targetX / 360) * 360;
  // With targetX 800 and x 790, two turns (720) come off both, leaving 80 and 70. The gap of 10
  // still to be eased is unchanged.
  targetX -= turns;
  x -= turns;
  targetX = TargetAngle(targetX, angle.x);
  targetY = TargetAngle(targetY, angle.y);
}

// Takes over the angles the camera was placed with, so the orbit starts from them rather than from
// 0.
void MouseOrbitImproved::Start() {
  const td::Vector3 e = transform()->GetEulerAngles();
  x = targetX = e.y;
  // Euler angles may report a slight upward tilt as 350. As -10 it is clamped to the lower pitch
  // limit; left at 350 it would go to the upper one.
  y = targetY = e.x > 180 ? e.x - 360 : e.x;
  // Update sets the rotation itself, so physics must not turn the body as well.
  if (auto* body = GetComponent<td::Rigidbody>()) body->SetFreezeRotation(true);
}

// Each call restarts the period. With delay 5 at level time 12 the end is 17, and Update then
// advances startTime by frame time until it passes that.
void MouseOrbitImproved::MarkManual() {
  isManualRotate = true;
  startTime = td::Time::TimeSinceLevelLoad();
  endTime = startTime + delay;
}

// Only the targets move; Update clamps the pitch and eases the view. With the default speeds, 10
// pixels across give 10 x 175 x 0.02 = 35 degrees, and 10 along y lower the pitch by 15.
void MouseOrbitImproved::Turn(td::Vector2 delta) {
  targetX += delta.x * xSpeed * 0.02f;
  targetY -= delta.y * ySpeed * 0.02f;
  MarkManual();
}

void MouseOrbitImproved::DragBy(td::Vector2 delta) {
  if (useTouch) Turn(delta);
}

void MouseOrbitImproved::UpdateCameraPosition() {
  if (!useTouch) return;
  const td::Input& input = GetApplication().GetInput();
  const int count = input.TouchCount();
  if (count == 1) {
    const td::Touch t = input.GetTouch(0);
    // A resting finger neither turns the view nor extends the manual period.
    if (t.phase != td::TouchPhase::Moved) return;
    touch = t;
    Turn(t.deltaPosition);
  } else if (count >= 2) {
    const td::Touch a = input.GetTouch(0);
    const td::Touch b = input.GetTouch(1);
    if (a.phase != td::TouchPhase::Moved && b.phase != td::TouchPhase::Moved) return;
    curDist = td::Vector2::Distance(a.position, b.position);
    // Uses the difference of the two movements, so fingers sliding together change nothing.
    // Movements of (3, 0) and (-2, 0) differ by 5, which gives 0.5 with pinchSpeed 1. This is only
    // a size; the comparison with lastDist supplies the sign.
    const float change = (a.deltaPosition - b.deltaPosition).Magnitude() * pinchSpeed / 10;
    distance += curDist > lastDist ? change : -change;
    // Held to its range, so a long spread never sends the view out of the showroom.
    distance = std::clamp(distance, minDistance, maxDistance);
    lastDist = curDist;
    // A pinch does not pass through Turn, so it must mark the manual period itself.
    MarkManual();
  }
}

void MouseOrbitImproved::Update() {
  td::Transform* around = td::Alive(target);
  if (!around || !GetComponent<td::Camera>()) return;
  const float dt = td::Time::DeltaTime();
  if (!isManualRotate && autoRotate) {
    targetX += xSpeed * 0.002f;
  } else if (isManualRotate) {
    startTime += dt;
    if (startTime > endTime) isManualRotate = false;
  }
  // The target is clamped, not just the view; otherwise a long drag past the limit would have to
  // be dragged back before the pitch moved again.
  targetY = ClampAngle(targetY, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  // At 0.02 seconds a frame this closes 20% of the remaining gap.
  x = td::Mathf::Lerp(x, targetX, dt * 10);
  y = td::Mathf::Lerp(y, targetY, dt * 10);
  const td::Quaternion rotation = td::Quaternion::Euler(td::Vector3(y, x, 0));
  transform()->SetRotation(rotation);
  // Steps back along the rotation just set, which keeps the target in the middle of the view.
  transform()->SetPosition(around->GetPosition() + rotation * td::Vector3(0, 0, -distance));
}

// ---- OrbitDragArea -----------------------------------------------------------------------

void OrbitDragArea::Register(td::TypeBuilder<OrbitDragArea>& t) {
  t.Property("orbit", [](const OrbitDragArea& a) { return static_cast<td::Object*>(td::Alive(a.orbit)); });
}

void OrbitDragArea::OnDrag(td::PointerEventData& data) {
  MouseOrbitImproved* o = td::Alive(orbit);
  if (!o) return;
  // On a touch screen the pointer follows the first finger: the touches tell turn from pinch.
  if (GetApplication().GetInput().TouchCount() == 0) {
    o->DragBy(data.delta);
  } else if (readFrame_ != td::Time::FrameCount() + 1) {
    // Two fingers can send two drags in one frame, and one read already covers both touches; a
    // second would apply the same pinch twice. Storing the frame plus one leaves 0 free to mean
    // never read, even on frame 0.
    readFrame_ = td::Time::FrameCount() + 1;
    o->UpdateCameraPosition();
  }
}

// Repeated calls with the same state return early. Without that, a second hold would save the
// already cleared autoRotate as the orbit's own setting.
void OrbitDragArea::HoldOrbit(bool hold) {
  MouseOrbitImproved* o = td::Alive(orbit);
  if (!o || hold == held_) return;
  // The orbit's own setting comes back with the area, whatever it was.
  if (hold) heldAutoRotate_ = o->autoRotate;
  o->autoRotate = hold ? false : heldAutoRotate_;
  held_ = hold;
}

// ---- WallClip ----------------------------------------------------------------------------

void WallClip::Register(td::TypeBuilder<WallClip>& t) {
  t.Method("WallClipEnable", &WallClip::WallClipEnable);
  t.Field("dontClipTag", &WallClip::dontClipTag);
  t.Property("target", [](const WallClip& w) { return static_cast<td::Object*>(td::Alive(w.target)); });
}

void WallClip::OnEnable() {
  // Followed only while enabled; OnDisable ends it, so the two calls stay paired.
  if (followPlayerCar) follower_.Follow(*this, &WallClip::OnPlayerCar);
}

void WallClip::OnDisable() { follower_.Leave(); }

// Event types other than these two leave the target as it is.
void WallClip::OnPlayerCar(const PlayerCarEvent& e) {
  if (e.type == PlayerCarEvent::Type::RELEASED) {
    target = nullptr;
  } else if (e.type == PlayerCarEvent::Type::BOUND) {
    td::Transform* pivot = e.car.ViewPivot();
    target = pivot ? pivot : e.car.Root();
  }
}

// Works on the position the camera was given during Update, so it has to run after that.
void WallClip::LateUpdate() {
  td::Transform* from = td::Alive(target);
  if (!from) return;
  const td::Vector3 start = from->GetPosition();
  // Casting outward from the target makes the first blocking hit the one nearest the target, so no
  // blocking wall remains between it and the camera.
  const td::Vector3 toCamera = transform()->GetPosition() - start;
  const float length = toCamera.Magnitude();
  // A camera on top of its target gives no direction to cast in.
  if (length < 1e-4f) return;
  // RaycastAll gives the hits nearest first.
  for (const td::RaycastHit& hit : td::Physics::RaycastAll(start, toCamera, length, td::Physics::ALL_LAYERS)) {
    if (!hit.collider || hit.collider->IsTrigger()) continue;
    const td::Rigidbody* body = hit.collider->GetAttachedRigidbody();
    // The tag is read from the body's object, not the collider's, so one tag covers all parts of a
    // car. A collider without a body is scenery here and blocks.
    if (body && body->gameObject()->CompareTag(dontClipTag)) continue;
    // With the camera 6 metres away and a wall at 4, it moves to 4. Its rotation is kept.
    transform()->SetPosition(hit.point);
    return;
  }
}

}  // namespace game
