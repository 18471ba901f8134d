// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the vehicle tests: an application with a large flat ground, cars built
// by the package's builder as prefabs, and stepping in physics-step frames.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTypes.h"

namespace td::vehicle::test {

class VehicleTest : public ::testing::Test {
 protected:
  static constexpr double FRAME = 0.02;  // one physics step per frame

  Application app;

  VehicleTest() {
    RegisterVehicleTypes();
    GameObject* ground = app.CreateGameObject("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(4000, 1, 4000));
  }

  VehicleSettings& Settings() { return app.GetService<VehicleSettings>(); }
  Input& Keys() { return app.GetInput(); }

  // A default car at `position` facing `yaw` degrees, settled on its springs.
  CarController* MakeCar(Vector3 position = Vector3::Zero(), float yaw = 0, CarParts parts = NoEnterExit(),
                         const std::string& name = "Car") {
    CarSpec design;
    design.parts = parts;
    app.GetPrefabs().Register(name, [design](GameObject& root) { CarBuilder::BuildCar(root, design); });
    GameObject* go = app.Instantiate(name, position, Quaternion::Euler(0, yaw, 0));
    return go ? go->GetComponent<CarController>() : nullptr;
  }
  static CarParts NoEnterExit() {
    CarParts p;
    p.enterExit = false;
    return p;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += FRAME) app.Step(FRAME);
  }
  // Steps until `done` holds or `limit` seconds pass; returns the seconds taken, or -1.
  template <class Pred>
  double RunUntil(Pred done, double limit) {
    for (double t = 0; t < limit; t += FRAME) {
      app.Step(FRAME);
      if (done()) return t + FRAME;
    }
    return -1;
  }

  static float Yaw(const CarController& car) {
    const Vector3 f = car.transform()->GetForward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
};

}  // namespace td::vehicle::test
