// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarCamera.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "platform/vehicle/CarController.h"

namespace td::vehicle {
namespace {

// Places the camera object once per frame from the followed car's position and heading, and sets
// the pivot at the car. Choosing a car or a view through the methods, or enabling the component,
// only notes that the view must snap; the next LateUpdate carries it out, so the smoothed heading
// starts at the car's own instead of swinging over from an old one. A mode outside the enum is
// read as TPS both when it is stored and when it is used, since the field can also be written
// directly.
CameraMode Known(CameraMode mode) {
  const int v = static_cast<int>(mode);
  return v >= 0 && v < CAMERA_MODE_COUNT ? mode : CameraMode::TPS;
}

// Heading of a forward direction about the world up axis, degrees.
float Yaw(const Vector3& forward) { return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg; }

}  // namespace

const char* CameraModeName(CameraMode mode) {
  switch (mode) {
    case CameraMode::TPS: return "TPS";
    case CameraMode::FPS: return "FPS";
    case CameraMode::TOP: return "TOP";
  }
  return "?";
}

void CarCamera::Register(TypeBuilder<CarCamera>& t) {
  t.Field("cameraMode", &CarCamera::cameraMode);
  t.Field("tpsDistance", &CarCamera::tpsDistance);
  t.Field("tpsHeight", &CarCamera::tpsHeight);
  t.Field("tpsLookHeight", &CarCamera::tpsLookHeight);
  t.Field("tpsRotationDamping", &CarCamera::tpsRotationDamping);
  t.Field("topHeight", &CarCamera::topHeight);
  t.Field("useCockpitView", &CarCamera::useCockpitView);
  t.Property("playerCar", [](const CarCamera& c) { return static_cast<Object*>(c.playerCar.Get()); });
  t.Property("pivot", [](const CarCamera& c) { return static_cast<Object*>(c.pivot.Get()); });
  t.Method("SetTarget", &CarCamera::SetTarget);
  t.Method("ChangeCamera", static_cast<void (CarCamera::*)()>(&CarCamera::ChangeCamera));
  t.Method("SetMode", &CarCamera::SetMode);
  t.Method("SetCameraEnabled", &CarCamera::SetCameraEnabled);
}

void CarCamera::SetTarget(GameObject* car) {
  // Null stops following without a message; only an object with no controller on it or above it
  // earns the warning.
  SetPlayerCar(car ? car->GetComponentInParent<CarController>() : nullptr);
  if (car && !playerCar)
    GetApplication().GetLog().Warning(GetName() + ": " + car->GetName() + " has no car controller to follow");
}

void CarCamera::SetPlayerCar(CarController* car) {
  playerCar = car;
  snap_ = true;
}

void CarCamera::ChangeCamera() {
  int next = (static_cast<int>(Known(cameraMode)) + 1) % CAMERA_MODE_COUNT;
  // Without the cockpit view, TPS (0) gives 1, which is moved on to TOP (2); from TOP, 3 % 3 leads
  // back to TPS.
  if (!useCockpitView && next == static_cast<int>(CameraMode::FPS)) next = (next + 1) % CAMERA_MODE_COUNT;
  ChangeCamera(static_cast<CameraMode>(next));
}

void CarCamera::ChangeCamera(CameraMode mode) {
  cameraMode = Known(mode);
  snap_ = true;
}

Transform* CarCamera::GetPivot() const {
  GameObject* p = pivot.Get();
  return p ? p->transform() : nullptr;
}

void CarCamera::Awake() {
  if (!pivot) pivot = GetApplication().CreateGameObject("CameraPivot", transform());
}

void CarCamera::OnEnable() {
  if (Camera* cam = GetComponent<Camera>()) cam->SetEnabled(true);
  snap_ = true;
}

void CarCamera::OnDisable() {
  if (Camera* cam = GetComponent<Camera>()) cam->SetEnabled(false);
}

void CarCamera::LateUpdate() {
  Place(snap_);
  snap_ = false;
}

void CarCamera::Place(bool snap) {
  CarController* car = Alive(playerCar);
  if (!car) return;
  Transform* target = car->transform();
  const Vector3 position = target->GetPosition();
  const Vector3 forward = target->GetForward();
  const float heading = Yaw(forward);
  const float dt = GetApplication().GetTime().deltaTime;
  // Closes a share of the remaining turn each frame: a damping of 3 and a frame of 0.02 s give 6
  // %.
  yaw_ = snap ? heading : Mathf::LerpAngle(yaw_, heading, tpsRotationDamping * dt);
  // Each frame starts from the last yaw, so one bad value would otherwise stay for good.
  if (!std::isfinite(yaw_)) yaw_ = heading;

  Transform* self = transform();
  switch (Known(cameraMode)) {
    case CameraMode::TPS: {
      // Turned by the yaw alone, so the car's pitch and roll do not swing the eye about.
      const Vector3 eye = position + Quaternion::Euler(0, yaw_, 0) * Vector3(0, tpsHeight, -tpsDistance);
      self->SetPosition(eye);
      const Vector3 look = position + Vector3::Up() * tpsLookHeight - eye;
      // With the eye practically at the point looked at there is no direction to take, and the old
      // rotation stays.
      if (look.SqrMagnitude() > 1e-6f) self->SetRotation(Quaternion::LookRotation(look));
      break;
    }
    case CameraMode::FPS:
      self->SetPositionAndRotation(target->TransformPoint(car->cockpitOffset), target->GetRotation());
      break;
    case CameraMode::TOP:
      self->SetPositionAndRotation(position + Vector3::Up() * topHeight, Quaternion::Euler(90, heading, 0));
      break;
  }
  // The pivot is a child of the camera: placed after the camera moved.
  if (Transform* p = GetPivot()) p->SetPositionAndRotation(position, Quaternion::Euler(0, heading, 0));
}

}  // namespace td::vehicle
