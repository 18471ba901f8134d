// SPDX-License-Identifier: MIT
#pragma once
// The car camera: follows one car in one of its view modes. Put it on the camera object
// (beside a td::Camera, which it switches on and off with itself). Each frame, after the
// cars moved (LateUpdate), it places its own object for the mode and the pivot at the
// followed car: the pivot stands at the car's position turned by the car's heading only,
// for things that must turn with the view (the route arrow).
//
//   TPS  third person: behind and above the car, swinging round after its heading
//   FPS  cockpit: at the car's cockpitOffset, looking where the car looks
//   TOP  from straight above, turned with the car's heading
//
// Switched on and off by its enabled flag; without a followed car it does nothing. The
// followed car is kept as a weak handle: a destroyed car leaves the camera where it was.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace td {
class GameObject;
class Transform;
}  // namespace td

namespace td::vehicle {

class CarController;

enum class CameraMode : int32_t { TPS = 0, FPS = 1, TOP = 2 };
inline constexpr int CAMERA_MODE_COUNT = 3;
const char* CameraModeName(CameraMode mode);

class CarCamera final : public Behaviour {
  TD_TYPE(CarCamera, Behaviour)

 public:
  static void Register(TypeBuilder<CarCamera>& t);

  Ref<CarController> playerCar;  // the followed car
  CameraMode cameraMode = CameraMode::TPS;
  Ref<GameObject> pivot;  // made as a child "CameraPivot" when the camera wakes without one
  // Third person, metres and per-second rates.
  float tpsDistance = 6.5f;
  float tpsHeight = 2.2f;
  float tpsLookHeight = 1.0f;
  float tpsRotationDamping = 3.0f;
  // From above, metres.
  float topHeight = 25.0f;
  // Whether the cockpit view is part of the change-of-view cycle.
  bool useCockpitView = true;

  // Follows the car whose controller is on `car` or its nearest ancestor (none: stops
  // following). The view snaps to the car at the next frame.
  void SetTarget(GameObject* car);
  void SetPlayerCar(CarController* car);
  CarController* GetPlayerCar() const { return playerCar.Get(); }
  // The next view in the cycle TPS → FPS → TOP → TPS (FPS skipped without useCockpitView).
  void ChangeCamera();
  // A given view; an unknown mode reads as TPS.
  void ChangeCamera(CameraMode mode);
  void SetMode(int mode) { ChangeCamera(static_cast<CameraMode>(mode)); }
  Transform* GetPivot() const;
  void SetCameraEnabled(bool on) { SetEnabled(on); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Place(bool snap);
  float yaw_ = 0;
  bool snap_ = true;
};

}  // namespace td::vehicle
