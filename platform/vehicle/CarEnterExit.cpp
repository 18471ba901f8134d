// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarEnterExit.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarDashboard.h"
#include "platform/vehicle/VehicleSettings.h"

namespace td::vehicle {
namespace {

// Scans the application's objects in their stored order and returns the first match, or null when
// there is no application or no match. The scan runs anew on each call, so results are not cached
// between Enter and Exit.
template <class T>
T* FindIncludingInactive() {
  Application* app = Application::CurrentOrNull();
  if (!app) return nullptr;
  for (const auto& go : app->Objects()) {
    // An object already marked for destruction would be gone soon after being handed out.
    if (go->IsPendingDestroy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace

CarCamera* FindCarCamera() { return FindIncludingInactive<CarCamera>(); }
CarDashboard* FindCarDashboard() { return FindIncludingInactive<CarDashboard>(); }

void CarEnterExit::Register(TypeBuilder<CarEnterExit>& t) {
  t.Field("isPlayerIn", &CarEnterExit::isPlayerIn);
  t.Field("AvailableToEnter", &CarEnterExit::availableToEnter);
  t.Property("getOutPoint", [](const CarEnterExit& e) { return static_cast<Object*>(e.getOutPoint.Get()); });
  t.Property("player", [](const CarEnterExit& e) { return static_cast<Object*>(e.GetPlayer()); });
  t.Method("Enter", &CarEnterExit::Enter);
  t.Method("Exit", &CarEnterExit::Exit);
  t.Method("SetAvailableToEnter", &CarEnterExit::SetAvailableToEnter);
}

void CarEnterExit::Awake() {
  carController_ = GetComponentInParent<CarController>();
  if (!carController_) GetApplication().GetLog().Warning(GetName() + ": enter-exit without a car controller above it");
  if (!getOutPoint) {
    // The default point is a child of this object, offset along its local x axis, so it moves and
    // turns with the car.
    GameObject* point = GetApplication().CreateGameObject("GetOutPoint", transform());
    point->transform()->SetLocalPosition(Vector3(GET_OUT_OFFSET_X, 0, 0));
    getOutPoint = point->transform();
  }
  // Nobody is in yet: no driver may take the car before its first frame.
  if (CarController* car = Alive(carController_); car && !isPlayerIn) car->SetCanControl(false);
}

// Repeats the parent lookup while no controller is held, which covers a component placed under its
// car after Awake. The result can still be null, so callers check it.
CarController* CarEnterExit::Car() {
  if (!carController_) carController_ = GetComponentInParent<CarController>();
  return Alive(carController_);
}

void CarEnterExit::Enter(GameObject* player) {
  if (!player) {
    GetApplication().GetLog().Warning(GetName() + ": Enter without a player object ignored");
    return;
  }
  // If the remembered player was destroyed while inside, the seat counts as free and a new player
  // may enter. The same player entering twice returns without a warning.
  if (isPlayerIn && Alive(player_)) {
    // Someone is in: remembering another object would strand the one inside (it could
    // never get out again).
    if (player != player_.Get())
      GetApplication().GetLog().Warning(GetName() + ": " + player->GetName() + " cannot enter, " +
                                        player_->GetName() + " is in");
    return;
  }
  player_ = player;
  CarController* car = Car();
  if (CarCamera* camera = FindCarCamera()) {
    if (!camera->gameObject()->IsActiveSelf()) camera->gameObject()->SetActive(true);
    camera->SetEnabled(true);
    camera->ChangeCamera(CameraMode::TPS);
    camera->SetPlayerCar(car);
  }
  Transform* body = player->transform();
  // Parenting makes the hidden player travel with the car; the local pose is then zeroed so the
  // player sits exactly at this object's origin.
  body->SetParent(transform(), false);
  body->SetLocalPosition(Vector3::Zero());
  body->SetLocalRotation(Quaternion::Identity());
  player->SetActive(false);
  if (car) car->SetCanControl(true);
  if (CarDashboard* dashboard = FindCarDashboard()) {
    dashboard->Show();
    dashboard->SetCar(car);
  }
  // From here on Update stops taking control away from the car.
  isPlayerIn = true;
}

void CarEnterExit::Exit() {
  GameObject* player = Alive(player_);
  // player_ keeps its value after an exit, so isPlayerIn is what turns a second Exit into a no-op.
  if (!player || !isPlayerIn) return;
  Transform* body = player->transform();
  body->SetParent(nullptr, true);
  if (Transform* point = getOutPoint.Get()) {
    const Vector3 forward = point->GetForward();
    // Only the heading is taken from the point, so the player stands upright even if the car is
    // tilted. A forward of (1, 0, 0) gives a yaw of 90 degrees.
    const float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    body->SetPositionAndRotation(point->GetPosition(), Quaternion::Euler(0, yaw, 0));
  } else {
    // Used when the get-out point no longer exists; the player then keeps the rotation held on
    // detaching.
    body->SetPosition(transform()->TransformPoint(Vector3(GET_OUT_OFFSET_X, 0, 0)));
  }
  // Activated only after being placed, so the player never appears at the seat position.
  player->SetActive(true);
  if (CarCamera* camera = FindCarCamera()) camera->SetEnabled(false);
  CarController* car = Car();
  if (car) {
    car->SetCanControl(false);
    if (!GetApplication().GetService<VehicleSettings>().keepEnginesAlive) car->KillEngine();
  }
  if (CarDashboard* dashboard = FindCarDashboard()) dashboard->Hide();
  isPlayerIn = false;
}

void CarEnterExit::Update() {
  if (isPlayerIn) return;
  // Takes back control that other code switched on while the car is empty. Testing canControl
  // first matters: SetCanControl(false) also releases the pedals and steering, so calling it every
  // frame would wipe inputs that code writes to an undriven car.
  if (CarController* car = Car(); car && car->canControl) car->SetCanControl(false);
}

}  // namespace td::vehicle
