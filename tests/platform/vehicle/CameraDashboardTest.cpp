// SPDX-License-Identifier: MIT
// The car camera's views, change of view and pivot; the dashboard's read-outs.

#include "VehicleFixture.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarDashboard.h"

namespace td::vehicle::test {
namespace {

// Exercises the car camera and the dashboard on cars built by the VehicleTest fixture. Both are
// bound to a car first, with SetTarget or SetCar, and then bring themselves up to date as the
// application steps, so each check of a position or text follows a step. Changing the view sets
// the mode at once, but the camera only moves with the next step.
TEST_F(VehicleTest, ChangeOfViewCyclesTheModesAndUnknownModesReadAsThirdPerson) {
  CarCamera* camera = app.CreateGameObject("Camera")->AddComponent<CarCamera>();
  // A new camera starts in TPS, so the first change gives FPS.
  const CameraMode cycle[] = {CameraMode::FPS, CameraMode::TOP, CameraMode::TPS, CameraMode::FPS};
  for (CameraMode expected : cycle) {
    camera->ChangeCamera();
    EXPECT_EQ(camera->cameraMode, expected);
  }
  // Without the cockpit view the cycle leaves FPS out: TPS goes straight to TOP.
  camera->useCockpitView = false;
  camera->ChangeCamera(CameraMode::TPS);
  camera->ChangeCamera();
  EXPECT_EQ(camera->cameraMode, CameraMode::TOP);
  std::string error;
  // The mode is TOP before this call, so reading TPS afterwards shows that 7 was really mapped.
  EXPECT_TRUE(CallByName(camera, "SetMode", Value(7), &error)) << error;
  EXPECT_EQ(camera->cameraMode, CameraMode::TPS);
}

TEST_F(VehicleTest, TheCameraPlacesItselfForEachViewAndThePivotFollowsTheCarsHeading) {
  CarController* car = MakeCar(Vector3(30, 0, 40), 90);
  CarCamera* camera = app.CreateGameObject("Camera")->AddComponent<CarCamera>();
  ASSERT_NE(camera->GetPivot(), nullptr);
  GameObject* carObject = car->gameObject();
  camera->SetTarget(carObject->transform()->Find("Wheel_FL")->gameObject());  // a part finds its car
  EXPECT_EQ(camera->GetPlayerCar(), car);
  app.Step(FRAME);

  const Vector3 carPos = car->transform()->GetPosition();
  Transform* self = camera->transform();
  // Behind (the car faces +x) and above, looking at it.
  EXPECT_LT(self->GetPosition().x, carPos.x - 4);
  EXPECT_GT(self->GetPosition().y, carPos.y + 1);
  // A dot product of unit vectors: above 0.95 means within about 18 degrees of the car, and 0.999
  // below means within about 2.6.
  EXPECT_GT(Vector3::Dot(self->GetForward(), (carPos - self->GetPosition()).Normalized()), 0.95f);
  EXPECT_TRUE(Approximately(camera->GetPivot()->GetPosition(), carPos, 1e-3f));
  EXPECT_GT(Vector3::Dot(camera->GetPivot()->GetForward(), Vector3::Right()), 0.999f);

  camera->ChangeCamera(CameraMode::FPS);
  app.Step(FRAME);
  EXPECT_TRUE(Approximately(self->GetPosition(), car->transform()->TransformPoint(car->cockpitOffset), 1e-3f));
  EXPECT_GT(Vector3::Dot(self->GetForward(), car->transform()->GetForward()), 0.999f);

  camera->ChangeCamera(CameraMode::TOP);
  app.Step(FRAME);
  EXPECT_NEAR(self->GetPosition().y - car->transform()->GetPosition().y, camera->topHeight, 1e-3f);
  EXPECT_LT(self->GetForward().y, -0.99f);

  // A destroyed car leaves the camera where it is.
  const Vector3 last = self->GetPosition();
  Destroy(carObject);
  app.Step(FRAME);
  app.Step(FRAME);
  EXPECT_EQ(camera->GetPlayerCar(), nullptr);
  EXPECT_TRUE(Approximately(self->GetPosition(), last));
  camera->SetTarget(app.CreateGameObject("Not a car"));
  EXPECT_TRUE(app.GetLog().Contains("has no car controller to follow"));
}

TEST_F(VehicleTest, TheDashboardShowsTheBoundCarsSpeedEngineAndGearWhileShown) {
  CarController* car = MakeCar();
  GameObject* panel = app.CreateGameObject("Panel");
  auto text = [&](const char* name) { return app.CreateGameObject(name, panel->transform())->AddComponent<Text>(); };
  CarDashboard* dash = app.CreateGameObject("Dashboard")->AddComponent<CarDashboard>();
  dash->panel = panel;
  dash->speedText = text("Speed");
  dash->rpmText = text("Rpm");
  dash->gearText = text("Gear");
  // Hiding switches off the panel, which is an object separate from the one carrying the
  // dashboard.
  dash->Hide();
  EXPECT_FALSE(panel->IsActiveSelf());
  dash->SetCar(car);
  car->externalController = true;
  car->gasInput = 1;
  Run(1);
  EXPECT_EQ(dash->speedText->text, "");  // hidden: nothing written

  dash->Show();
  EXPECT_TRUE(panel->IsActiveSelf());
  app.Step(FRAME);
  // The read-out is the speed without its sign, cut and not rounded: -12.7 shows as 12.
  EXPECT_EQ(dash->speedText->text, std::to_string(static_cast<int>(std::fabs(car->speed))));
  EXPECT_EQ(dash->rpmText->text, std::to_string(static_cast<int>(car->engineRPM)) + " rpm");
  EXPECT_EQ(dash->gearText->text, CarDashboard::GearLabel(*car));
  struct Case {
    int gear;
    bool shifting;
    const char* label;
  } cases[] = {{-1, false, "R"}, {0, false, "1"}, {3, false, "4"}, {2, true, "N"}};
  // Forward gears count from 0 but are shown from 1, so gear 3 reads "4". A shift in progress goes
  // before the number: gear 2 reads "N", not "3".
  for (const Case& c : cases) {
    car->currentGear = c.gear;
    car->changingGear = c.shifting;
    EXPECT_EQ(CarDashboard::GearLabel(*car), c.label) << c.gear;
  }
}

}  // namespace
}  // namespace td::vehicle::test
