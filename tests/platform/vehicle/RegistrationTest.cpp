// SPDX-License-Identifier: MIT
// The package's types by name (what scenarios and scene bindings call), and the builder
// on a root that lacks parts.

#include "VehicleFixture.h"
#include "engine/core/Event.h"
#include "platform/vehicle/CarEnterExit.h"
#include "platform/vehicle/CarWheel.h"
#include "platform/vehicle/ComputerDriver.h"

namespace td::vehicle::test {
namespace {

// Guards names that are looked up as strings, which the compiler can't check, and the builder's
// handling of an incomplete root. The first test resolves a table of type, method and property
// names in the type registry, then uses one method and one property on a live car. The second
// registers a prefab that makes its own body, collider and wheels, has the builder equip it, and
// reads the resulting car. Both rely on the fixture's constructor having registered the types.
TEST_F(VehicleTest, EveryComponentIsFoundByNameWithTheOperationsTheGameCalls) {
  struct Case {
    const char* type;
    std::vector<const char*> methods;
    std::vector<const char*> fields;
  } cases[] = {
      {"CarController",
       {"ChangeGear", "StartEngine", "KillEngine", "SetCanControl", "SetIndicators", "ToggleHighBeam",
        "SetDeformMeshesLength", "SetDeformMeshes", "SetDeformation", "ResetDeformMeshes"},
       {"speed", "maxspeed", "engineRPM", "maxEngineRPM", "currentGear", "direction", "canControl", "useDamage",
        "indicatorsOn", "highBeamHeadLightsOn", "gasInput", "brakeInput", "steerInput", "handbrakeInput",
        "engineRunning", "automaticGear"}},
      {"CarEnterExit", {"Enter", "Exit", "SetAvailableToEnter"}, {"isPlayerIn", "AvailableToEnter"}},
      {"CarCamera", {"SetTarget", "ChangeCamera", "SetMode"}, {"cameraMode", "playerCar", "pivot"}},
      {"CarDashboard", {"Show", "Hide", "SetCar"}, {"isShown", "car"}},
      {"ComputerDriver", {"ResetRoute", "SetWaypointsContainer"}, {"currentWaypoint", "routeFinished"}},
      {"CarNetworkSync", {}, {"received", "IsRemoteCopy"}},
      {"CarWheel", {}, {"radius", "isGrounded", "compression"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
    // Fatal, since the loops below dereference `type`; they use EXPECT so that one run lists every
    // missing name.
    ASSERT_NE(type, nullptr) << c.type;
    for (const char* m : c.methods) EXPECT_NE(type->FindMethod(m), nullptr) << c.type << "." << m;
    for (const char* f : c.fields) EXPECT_NE(type->FindProperty(f), nullptr) << c.type << "." << f;
  }
  CarController* car = MakeCar();
  std::string error;
  EXPECT_TRUE(CallByName(car, "ChangeGear", Value(-1), &error)) << error;
  EXPECT_EQ(car->currentGear, -1);
  // Read through the registered getter, not the C++ member: gear -1 must show as direction -1.
  EXPECT_EQ(car->GetType().FindProperty("direction")->get(*car), Value(int64_t{-1}));
}

TEST_F(VehicleTest, TheBuilderEquipsAnExistingRootAndReportsMissingWheels) {
  app.GetPrefabs().Register("Bare", [](GameObject& root) {
    root.AddComponent<Rigidbody>()->SetMass(1200);
    root.AddComponent<BoxCollider>()->SetCenter(Vector3(0, 0.8f, 0));
    for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL"}) {  // one wheel short
      GameObject* w = root.GetApplication().CreateGameObject(name, root.transform());
      // "Wheel_" fills indices 0 to 5, so name[6] is front or rear and name[7] the side: Wheel_RL
      // lands at (-0.7, 0.3, -1.2).
      w->transform()->SetLocalPosition(Vector3(name[7] == 'L' ? -0.7f : 0.7f, 0.3f, name[6] == 'F' ? 1.2f : -1.2f));
    }
    CarParts parts;
    parts.wheelRadius = 0.3f;
    parts.wheelDrive = CarController::WheelDrive::FRONT;
    parts.computerDriver = true;
    CarBuilder::AddVehicleComponents(root, parts);
  });
  GameObject* go = app.Instantiate("Bare");
  EXPECT_TRUE(app.GetLog().Contains("wheel Wheel_RR not found"));
  CarController* car = go->GetComponent<CarController>();
  ASSERT_NE(car, nullptr);
  app.Step(FRAME);
  ASSERT_EQ(car->Wheels().size(), 3u);
  for (const auto& w : car->Wheels()) {
    // With front drive, FL and FR must have power and steering but no handbrake, and RL the
    // reverse.
    EXPECT_EQ(w->power, w->IsFront()) << w->GetName();
    EXPECT_EQ(w->steer, w->IsFront()) << w->GetName();
    EXPECT_EQ(w->handbrake, !w->IsFront()) << w->GetName();
    EXPECT_FLOAT_EQ(w->radius, 0.3f);
  }
  // `parts.enterExit` was left at its default above, whereas MakeCar's default parts turn it off.
  EXPECT_NE(go->GetComponentInChildren<CarEnterExit>(), nullptr);
  EXPECT_NE(go->GetComponent<ComputerDriver>(), nullptr);
  EXPECT_TRUE(car->externalController);
  // 0.3 is both the wheels' local height and their radius here; the collider's centre at 0.8 plays
  // no part in the expected value.
  EXPECT_NEAR(car->GetRigidbody()->GetCenterOfMass().y, 0.3f + CarBuilder::CENTER_OF_MASS_RISE, 1e-4f);
}

}  // namespace
}  // namespace td::vehicle::test
