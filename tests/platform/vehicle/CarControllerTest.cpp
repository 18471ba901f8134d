// SPDX-License-Identifier: MIT
// The vehicle controller: acceleration to the top speed and braking, steering, who may
// drive the car, the gearbox and automatic reverse, the engine, handling presets, lamps,
// and the damage receivers.

#include <limits>
#include <memory>

#include "VehicleFixture.h"
#include "engine/core/Event.h"
#include "engine/render/Mesh.h"

namespace td::vehicle::test {
namespace {

// Puts cars through simulated time and checks what the controller makes of its inputs. Those
// inputs arrive either as pressed keys or as fields written by code with externalController set,
// and several tests switch between the two to tell driver and car apart. Run, RunUntil and
// app.Step advance the simulation, so an expectation made before the next of these calls tests
// what a method does at once, and one made after it tests what the frames do. The last two tests
// add a wall and a body panel and follow dents from the crash to the mesh and back.
TEST_F(VehicleTest, FullGasReachesNinetyPercentOfTopSpeedAndTheBrakeStopsTheCar) {
  Settings().automaticReverse = false;  // so the brake held after the stop keeps the car there
  CarController* car = MakeCar(Vector3(0, 0, -1800));
  ASSERT_NE(car, nullptr);
  Run(1);
  EXPECT_TRUE(car->isGrounded);
  EXPECT_NEAR(car->speed, 0, 0.5f);

  Keys().PressKey(KeyCode::UpArrow);
  // RunUntil's result is used as the elapsed time, and a value that is not above zero counts as
  // never having reached the goal. The second check then rejects a car that gets there in 5
  // seconds or less.
  const double reached = RunUntil([&] { return car->speed >= 0.9f * car->maxspeed; }, 40);
  ASSERT_GT(reached, 0) << "top speed share reached: " << car->speed / car->maxspeed;
  EXPECT_GT(reached, 5) << "implausibly quick";
  // Gears count from 0, so GearCount() - 1 is the top gear: the automatic gearbox must have
  // shifted all the way up by now.
  EXPECT_EQ(car->currentGear, car->GearCount() - 1);
  // The limiter holds the top speed.
  Run(10);
  // With a maxspeed of 200, for example, the speed must settle above 190 and at no more than 202.
  EXPECT_LE(car->speed, car->maxspeed * 1.01f);
  EXPECT_GT(car->speed, car->maxspeed * 0.95f);

  Keys().ReleaseKey(KeyCode::UpArrow);
  Keys().PressKey(KeyCode::DownArrow);
  const Vector3 from = car->transform()->GetPosition();
  // Speed is signed and negative in reverse, so without the absolute value a car rolling backwards
  // quickly would count as stopped.
  const double stopped = RunUntil([&] { return std::fabs(car->speed) < 0.5f; }, 15);
  ASSERT_GT(stopped, 0);
  EXPECT_LT(stopped, 8);
  EXPECT_LT(Vector3::Distance(from, car->transform()->GetPosition()), 160.f);
  Run(2);
  EXPECT_NEAR(car->speed, 0, 0.5f);
  // The y of the up vector is the cosine of the tilt, so 0.99 allows about 8 degrees.
  EXPECT_GT(car->transform()->GetUp().y, 0.99f) << "the car stays on its wheels";
}

// One car per side is brought to speed and then steered by key. The sign mirrors the left turn so
// that the same bounds serve both cases: a yaw of -50 times -1 is 50, which lies between 30 and
// 180.
TEST_F(VehicleTest, SteeringTurnsTheCarTowardsTheSideSteered) {
  struct Case {
    const char* name;
    KeyCode key;
    float sign;
  } cases[] = {{"right", KeyCode::RightArrow, 1}, {"left", KeyCode::A, -1}};
  float x = 0;
  for (const Case& c : cases) {
    CarController* car = MakeCar(Vector3(x, 0, 0), 0, NoEnterExit(), c.name);
    x += 200;
    car->externalController = true;  // pedals from code, steering from the key below
    car->gasInput = 0.4f;
    Run(4);
    const float speedBefore = car->speed;
    EXPECT_GT(speedBefore, 20) << c.name;
    // With the car handed back to the keyboard the steering key counts, and W has to take over as
    // the gas pedal.
    car->externalController = false;
    Keys().PressKey(c.key);
    Keys().PressKey(KeyCode::W);
    Run(2);
    // Both keys go up before the next case, or the right key would still be held while the left
    // car steers.
    Keys().ReleaseKey(c.key);
    Keys().ReleaseKey(KeyCode::W);
    const float turned = Yaw(*car) * c.sign;
    EXPECT_GT(turned, 30) << c.name;
    EXPECT_LT(turned, 180) << c.name;
    EXPECT_GT(car->transform()->GetUp().y, 0.95f) << c.name;
    Destroy(car->gameObject());
    app.Step(FRAME);
  }
}

// Both cars see the same key press. The free one proves that the key works, so the other can only
// be standing still because of SetCanControl(false).
TEST_F(VehicleTest, ACarThatIsNotControllableIgnoresItsDriverButFollowsInputsSetByCode) {
  CarController* free = MakeCar(Vector3(-20, 0, 0), 0, NoEnterExit(), "Free");
  CarController* held = MakeCar(Vector3(20, 0, 0), 0, NoEnterExit(), "Held");
  Run(0.5);
  held->SetCanControl(false);
  Keys().PressKey(KeyCode::UpArrow);
  Run(3);
  EXPECT_GT(free->speed, 20);
  EXPECT_NEAR(held->speed, 0, 0.5f);
  EXPECT_EQ(held->gasInput, 0);
  EXPECT_NEAR(held->transform()->GetPosition().z, 0, 0.2f);

  // A network copy or a mission drives a released car by writing its inputs.
  held->gasInput = 1;
  Run(2);
  EXPECT_GT(held->speed, 15);
  // Releasing control lets go of every pedal; a brake set afterwards is kept.
  free->SetCanControl(false);
  // The up key is still down and no frame has run since the call, so this zero was written by
  // SetCanControl itself.
  EXPECT_EQ(free->gasInput, 0);
  free->brakeInput = 1;
  // If the release cleared the pedals on each frame instead of once, the brake set above would be
  // back at 0 after these six seconds.
  Run(6);
  EXPECT_EQ(free->brakeInput, 1);
  // Held on the brake at a standstill, a released car does not reverse on its own.
  EXPECT_NE(free->currentGear, CarController::REVERSE_GEAR);
  EXPECT_NEAR(free->speed, 0, 0.5f);
}

// With externalController set the keyboard does not overwrite the inputs, so one step shows the
// controller's own limits: 7 becomes 1 and -3 becomes 0. Infinity becomes 0 like NaN, not the
// nearest limit of 1.
TEST_F(VehicleTest, InputsOutsideTheirRangesAreClampedAndNonFiniteOnesReadAsZero) {
  CarController* car = MakeCar();
  car->externalController = true;
  car->gasInput = 7;
  car->brakeInput = -3;
  car->steerInput = std::numeric_limits<float>::quiet_NaN();
  car->handbrakeInput = std::numeric_limits<float>::infinity();
  app.Step(FRAME);
  EXPECT_EQ(car->gasInput, 1);
  EXPECT_EQ(car->brakeInput, 0);
  EXPECT_EQ(car->steerInput, 0);
  EXPECT_EQ(car->handbrakeInput, 0);
  Run(1);
  EXPECT_TRUE(std::isfinite(car->transform()->GetPosition().z));
  EXPECT_GT(car->speed, 5);
  // Designer values written by name can be nonsense too: the car stays finite.
  for (const char* field : {"engineTorque", "tireGrip", "suspensionDistance", "dragArea"})
    EXPECT_TRUE(car->GetType().FindProperty(field)->set(*car, Value(std::numeric_limits<double>::quiet_NaN()))) << field;
  // The setter accepts each NaN and returns true, so it is the simulation that has to keep it out
  // of the motion. NaN survives arithmetic, and once in the position it would stay there.
  Run(1);
  const Vector3 p = car->transform()->GetPosition();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_TRUE(std::isfinite(car->speed));
}

TEST_F(VehicleTest, AutomaticReverseEngagesOnTheBrakeAtAStandstillAndGasReturnsToFirstGear) {
  CarController* car = MakeCar();
  Run(0.5);
  Keys().PressKey(KeyCode::DownArrow);
  Run(4);
  EXPECT_EQ(car->currentGear, CarController::REVERSE_GEAR);
  EXPECT_EQ(car->direction, -1);
  EXPECT_LT(car->speed, -15);
  // With a maxReverseSpeed of 40, for example, the speed must lie below -15 but not under -40.8.
  EXPECT_GE(car->speed, -car->maxReverseSpeed * 1.02f);
  // The gas pedal brakes a reversing car, then takes it forwards again.
  Keys().ReleaseKey(KeyCode::DownArrow);
  Keys().PressKey(KeyCode::UpArrow);
  Run(4);
  EXPECT_GE(car->currentGear, 0);
  EXPECT_EQ(car->direction, 1);
  EXPECT_GT(car->speed, 10);
}

TEST_F(VehicleTest, WithoutAutomaticReverseOnlyTheReverseGearDrivesBackwards) {
  Settings().automaticReverse = false;
  CarController* car = MakeCar();
  Run(0.5);
  Keys().PressKey(KeyCode::S);
  Run(2);
  EXPECT_EQ(car->currentGear, 0);
  EXPECT_NEAR(car->speed, 0, 0.5f);
  Keys().ReleaseKey(KeyCode::S);
  car->ChangeGear(CarController::REVERSE_GEAR);
  // In a reverse gear chosen by hand, W is still the gas and drives the car backwards instead of
  // braking it.
  Keys().PressKey(KeyCode::W);
  Run(3);
  EXPECT_EQ(car->direction, -1);
  EXPECT_LT(car->speed, -10);
}

TEST_F(VehicleTest, GearChangesOutsideTheGearboxAreRefusedAndAManualGearboxHoldsItsGear) {
  CarController* car = MakeCar();
  // An automatic gearbox could shift by itself as the revs rise. With it off, currentGear can
  // leave 0 only through a call, which the refused requests and the 8 seconds of full gas both
  // rely on.
  car->automaticGear = false;
  for (int gear : {-2, 5, 99}) {
    car->ChangeGear(gear);
    EXPECT_EQ(car->currentGear, 0) << gear;
  }
  EXPECT_TRUE(app.GetLog().Contains("no gear 5"));
  Keys().PressKey(KeyCode::UpArrow);
  Run(8);
  // First gear tops out at the rev limiter.
  EXPECT_EQ(car->currentGear, 0);
  // If first gear tops out at 40, for example, the car must settle between 38 and 42.
  EXPECT_NEAR(car->speed, car->GearTopSpeed(0), car->GearTopSpeed(0) * 0.05f);
  EXPECT_LE(car->engineRPM, car->maxEngineRPM);
  car->GearShiftUp();
  EXPECT_EQ(car->currentGear, 1);
  // The new gear is set within the call, while changingGear tells that the shift is still in
  // progress.
  EXPECT_TRUE(car->changingGear);
  Run(3);
  // This speed is out of reach in first gear, so passing it proves that the next gear really
  // drives the car.
  EXPECT_GT(car->speed, car->GearTopSpeed(0) * 1.1f);
}

// The gas key stays down through both halves, so StartEngine is the only difference between a car
// that stands still and one that passes a speed of 10.
TEST_F(VehicleTest, AStoppedEngineGivesNoDriveUntilStartedAgain) {
  CarController* car = MakeCar();
  Run(0.5);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_GT(car->engineRPM, car->minEngineRPM * 0.9f);
  car->KillEngine();
  Keys().PressKey(KeyCode::UpArrow);
  Run(2);
  EXPECT_NEAR(car->speed, 0, 0.5f);
  EXPECT_LT(car->engineRPM, 50);
  car->StartEngine();
  Run(2);
  EXPECT_GT(car->speed, 10);
}

// The body starts half a metre up, so an unchanged y shows that gravity does not move it, and an
// unchanged z shows the same for the gas.
TEST_F(VehicleTest, AKinematicBodyIsHeldWhateverTheInputs) {
  CarController* car = MakeCar(Vector3(0, 0.5f, 0));
  car->GetRigidbody()->SetIsKinematic(true);
  car->externalController = true;
  car->gasInput = 1;
  Run(2);
  EXPECT_NEAR(car->transform()->GetPosition().z, 0, 1e-4f);
  EXPECT_NEAR(car->transform()->GetPosition().y, 0.5f, 1e-4f);
  EXPECT_FALSE(car->isGrounded);
}

// Both passes write the same narrow steering angles to the car and differ in the preset. DEFAULT
// must still turn far, while CUSTOM must obey the car's own values.
TEST_F(VehicleTest, TheCustomPresetDrivesWithTheCarsOwnHandling) {
  float turned[2] = {};
  const BehaviourPreset presets[2] = {BehaviourPreset::DEFAULT, BehaviourPreset::CUSTOM};
  for (int i = 0; i < 2; ++i) {
    Settings().behaviourPreset = presets[i];
    CarController* car = MakeCar(Vector3(300.f * static_cast<float>(i), 0, 0), 0, NoEnterExit(), "Car" + std::to_string(i));
    car->steerAngle = 4;  // the car's own, much narrower lock
    car->highspeedsteerAngle = 2;
    car->externalController = true;
    car->gasInput = 0.3f;
    car->steerInput = 1;
    Run(4);
    turned[i] = Yaw(*car);
    Destroy(car->gameObject());
    app.Step(FRAME);
  }
  EXPECT_GT(turned[0], 45);
  // If the default car turned 60 degrees, the custom one must stay under 30. The lower bound of 1
  // makes sure that it steers at all.
  EXPECT_LT(turned[1], turned[0] * 0.5f);
  EXPECT_GT(turned[1], 1);
}

TEST_F(VehicleTest, IndicatorModesBlinkLitFirstAndUnknownModesAreRefused) {
  CarController* car = MakeCar();
  car->SetIndicators(IndicatorsOn::LEFT);
  EXPECT_TRUE(car->IsIndicatorLit());
  // The samples at 0.6 and 1.1 seconds fit phases of half a second: lit at first, dark from 0.5,
  // lit again from 1.0.
  Run(0.6);
  EXPECT_FALSE(car->IsIndicatorLit());
  Run(0.5);
  EXPECT_TRUE(car->IsIndicatorLit());
  std::string error;
  // The call by name succeeds even though the mode is refused. The refusal shows in the unchanged
  // LEFT and in the log, not in the return value.
  EXPECT_TRUE(CallByName(car, "SetIndicators", Value(9), &error)) << error;
  EXPECT_EQ(car->indicatorsOn, IndicatorsOn::LEFT);
  EXPECT_TRUE(app.GetLog().Contains("no indicator mode 9"));
  car->SetIndicators(IndicatorsOn::OFF);
  // The lamps were lit a moment ago and no frame has run, so OFF darkens them within the call.
  EXPECT_FALSE(car->IsIndicatorLit());
}

// A flat grid of vertices across the car's nose, as a body panel registered for damage.
std::shared_ptr<Mesh> NosePanel() {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  std::vector<int> tri;
  // Gives 25 vertices, x from -0.8 to 0.8 and y from 0.5 to 1.5, stored so that column i and row j
  // sit at index i * 5 + j. The triangles below depend on that order.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) v.emplace_back(-0.8f + 0.4f * static_cast<float>(i), 0.5f + 0.25f * static_cast<float>(j), 2.2f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Each cell becomes two triangles that share an edge. For i = 1 and j = 2, a is 7 and the
      // triangles are 7, 8, 12 and 8, 13, 12.
      const int a = i * 5 + j;
      tri.insert(tri.end(), {a, a + 1, a + 5, a + 1, a + 6, a + 5});
    }
  mesh->SetVertices(v);
  mesh->SetTriangles(tri);
  return mesh;
}

TEST_F(VehicleTest, ACrashDentsTheRegisteredMeshesAndResetGivesTheirShapeBack) {
  struct Case {
    const char* name;
    bool damage;
  } cases[] = {{"damage on", true}, {"damage off", false}};
  float x = 0;
  for (const Case& c : cases) {
    GameObject* wall = app.CreateGameObject(std::string("Wall ") + c.name);
    wall->transform()->SetPosition(Vector3(x, 1, 30));
    wall->AddComponent<BoxCollider>()->SetSize(Vector3(6, 2, 1));
    CarController* car = MakeCar(Vector3(x, 0, 0), 0, NoEnterExit(), c.name);
    x += 100;
    GameObject* panel = app.CreateGameObject("Nose", car->transform());
    auto* filter = panel->AddComponent<MeshFilter>();
    filter->SetSharedMesh(NosePanel());
    // NosePanel builds a new mesh on each call, so these vertices are independent of the mesh the
    // car will dent.
    const std::vector<Vector3> undented = NosePanel()->Vertices();
    car->SetUseDamage(c.damage);
    // What the car's part registry sends.
    car->gameObject()->SendMessage("SetDeformMeshesLength", Value(1));
    car->gameObject()->SendMessage("SetDeformMeshes", Value(static_cast<Object*>(filter)));
    car->gameObject()->SendMessage("SetDeformation");
    // The count is 1 in both cases: registering a mesh does not depend on the damage switch.
    EXPECT_EQ(car->DeformMeshCount(), 1u) << c.name;

    car->externalController = true;
    car->gasInput = 1;
    // The wall's near face is at 29.5 and the panel sits 2.2 ahead of the car's origin, so they
    // meet near z = 27.3. Waiting for a position rather than a dent also works with damage off;
    // the extra second below covers the impact.
    RunUntil([&] { return car->transform()->GetPosition().z > 25; }, 10);
    car->gasInput = 0;
    Run(1);
    const std::vector<Vector3>& now = filter->GetMesh()->Vertices();
    float pushed = 0;
    // Positive where a vertex moved back towards the car. Starting from 0 ignores vertices that
    // moved forwards.
    for (size_t i = 0; i < now.size(); ++i) pushed = std::max(pushed, undented[i].z - now[i].z);
    if (c.damage) {
      EXPECT_GT(car->DentCount(), 0u) << c.name;
      EXPECT_GT(pushed, 0.01f) << c.name << ": the nose is pushed in";
      // Each dent may add at most maxDentDepth: with a depth of 0.1 and 3 dents, up to 0.3 passes.
      EXPECT_LE(pushed, car->maxDentDepth * static_cast<float>(car->DentCount()) + 1e-4f) << c.name;
    } else {
      EXPECT_EQ(car->DentCount(), 0u) << c.name;
      EXPECT_EQ(pushed, 0) << c.name;
    }
    // The reset must empty the list as well as restore the shape, otherwise the SetDeformation
    // after it would apply the stored dents again. The vertices are compared exactly, so an
    // approximate restoration fails.
    car->gameObject()->SendMessage("ResetDeformMeshes");
    car->gameObject()->SendMessage("SetDeformation");
    EXPECT_EQ(filter->GetMesh()->Vertices(), undented) << c.name;
    EXPECT_EQ(car->DeformMeshCount(), 0u) << c.name;
  }
}

// The crash happens with no mesh registered, so the car has to store the dents itself and not only
// in the vertices of a panel.
TEST_F(VehicleTest, DentsAreKeptForMeshesRegisteredLaterAndRepairClearsThem) {
  CarController* car = MakeCar();
  GameObject* wall = app.CreateGameObject("Wall");
  wall->transform()->SetPosition(Vector3(0, 1, 30));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(6, 2, 1));
  car->externalController = true;
  car->gasInput = 1;
  RunUntil([&] { return car->DentCount() > 0; }, 10);
  car->gasInput = 0;
  ASSERT_GT(car->DentCount(), 0u);

  // A part installed after the crash takes the car's dents on "SetDeformation".
  GameObject* panel = app.CreateGameObject("Nose", car->transform());
  auto* filter = panel->AddComponent<MeshFilter>();
  filter->SetSharedMesh(NosePanel());
  const std::vector<Vector3> undented = NosePanel()->Vertices();
  car->SetDeformMeshesLength(-4);  // a nonsense count reserves nothing
  car->SetDeformMeshes(filter);
  car->SetDeformMeshes(filter);    // registered once
  car->SetDeformMeshes(nullptr);
  EXPECT_EQ(car->DeformMeshCount(), 1u);
  car->SetDeformation();
  EXPECT_NE(filter->GetMesh()->Vertices(), undented);
  // Repair has two jobs, and both are checked: forgetting the stored dents and giving the
  // registered mesh its shape back.
  car->Repair();
  EXPECT_EQ(car->DentCount(), 0u);
  EXPECT_EQ(filter->GetMesh()->Vertices(), undented);
}

}  // namespace
}  // namespace td::vehicle::test
