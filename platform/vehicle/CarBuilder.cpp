// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarBuilder.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/CarEnterExit.h"
#include "platform/vehicle/CarNetworkSync.h"
#include "platform/vehicle/CarWheel.h"
#include "platform/vehicle/ComputerDriver.h"

namespace td::vehicle {

// Assembles a car in two stages that share the list of wheel names: the first makes the rigid
// body, the box collider and bare wheel objects, the second finds the wheels by name and puts the
// driving components on them and on the root. The second stage also runs alone on a model that
// brings its own body and wheels, so it looks for existing components before adding new ones. The
// body has to come first, because the centre of mass is set only where a Rigidbody is found.
CarController* CarBuilder::BuildCar(GameObject& root, const CarSpec& design) {
  BuildBody(root, design);
  return AddVehicleComponents(root, design.parts);
}

void CarBuilder::BuildBody(GameObject& root, const CarSpec& design) {
  auto* body = root.GetComponent<Rigidbody>();
  if (!body) body = root.AddComponent<Rigidbody>();
  body->SetMass(design.mass);
  auto* box = root.AddComponent<BoxCollider>();
  box->SetSize(design.bodySize);
  box->SetCenter(Vector3(0, design.parts.wheelRadius + design.bodySize.y * 0.5f, 0));
  const float x = design.track * 0.5f, z = design.wheelBase * 0.5f, y = design.parts.wheelRadius;
  // Same order as WHEEL_NAMES, front pair first; AddVehicleComponents tells front from rear by
  // that index.
  const Vector3 offsets[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
  Application& app = root.GetApplication();
  for (size_t i = 0; i < WHEEL_NAMES.size(); ++i) {
    GameObject* wheel = app.CreateGameObject(WHEEL_NAMES[i], root.transform());
    wheel->transform()->SetLocalPosition(offsets[i]);
  }
}

CarController* CarBuilder::AddVehicleComponents(GameObject& root, const CarParts& parts) {
  Application& app = root.GetApplication();
  Vector3 axles;
  int found = 0;
  for (size_t i = 0; i < WHEEL_NAMES.size(); ++i) {
    Transform* t = root.transform()->FindDeep(WHEEL_NAMES[i]);
    if (!t) {
      app.GetLog().Warning(root.GetName() + ": wheel " + WHEEL_NAMES[i] + " not found");
      continue;
    }
    CarWheel* wheel = t->gameObject()->GetComponent<CarWheel>();
    if (!wheel) wheel = t->gameObject()->AddComponent<CarWheel>();
    const bool front = i < 2;
    wheel->radius = parts.wheelRadius;
    wheel->steer = front;
    wheel->handbrake = !front;
    // For FRONT or REAR the two sides must agree: with REAR the left one is false, which matches
    // the rear wheels only.
    wheel->power = parts.wheelDrive == CarController::WheelDrive::ALL ||
                   (parts.wheelDrive == CarController::WheelDrive::FRONT) == front;
    axles = axles + root.transform()->InverseTransformPoint(t->GetPosition());
    ++found;
  }

  CarController* car = root.GetComponent<CarController>();
  if (!car) car = root.AddComponent<CarController>();
  car->maxspeed = parts.maxspeed;
  car->wheelDrive = parts.wheelDrive;
  if (Rigidbody* body = root.GetComponent<Rigidbody>(); body && found > 0) {
    // Averaged over the wheels found, in the root's frame. Four wheels at height 0.34 give a
    // centre of mass at 0.49.
    const Vector3 mid = axles / static_cast<float>(found);
    body->SetCenterOfMass(Vector3(mid.x, mid.y + CENTER_OF_MASS_RISE, mid.z));
  }
  if (parts.enterExit && !root.GetComponentInChildren<CarEnterExit>(true)) {
    GameObject* seat = app.CreateGameObject(ENTER_EXIT_NAME, root.transform());
    seat->AddComponent<CarEnterExit>();
  }
  if (parts.computerDriver && !root.GetComponent<ComputerDriver>()) root.AddComponent<ComputerDriver>();
  if (parts.networkSync && !root.GetComponent<CarNetworkSync>()) root.AddComponent<CarNetworkSync>();
  return car;
}

}  // namespace td::vehicle
