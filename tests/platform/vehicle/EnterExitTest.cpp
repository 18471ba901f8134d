// SPDX-License-Identifier: MIT
// Getting in and out of a car: where the player object goes, the camera, control, the
// engine and the dashboard; the car is kept uncontrollable while empty.

#include "VehicleFixture.h"
#include "engine/core/Event.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarDashboard.h"
#include "platform/vehicle/CarEnterExit.h"

namespace td::vehicle::test {
namespace {

// Moves a player object in and out of a parked car and checks the car, camera, dashboard and
// player after each move. Enter puts the player under the seat, deactivates it and connects the
// other three; Exit takes all of that back. SetUp starts with the camera component disabled, so
// Enter has something to switch on, and runs half a second, in which the empty car becomes
// uncontrollable.
class EnterExitTest : public VehicleTest {
 protected:
  CarController* car = nullptr;
  CarEnterExit* seat = nullptr;
  GameObject* player = nullptr;
  CarCamera* camera = nullptr;
  CarDashboard* dashboard = nullptr;

  void SetUp() override {
    GameObject* cam = app.CreateGameObject("Main Camera");
    cam->AddComponent<Camera>();
    camera = cam->AddComponent<CarCamera>();
    camera->SetEnabled(false);
    dashboard = app.CreateGameObject("Dashboard")->AddComponent<CarDashboard>();
    CarParts parts;  // with the enter-exit child
    // A position off the origin and a quarter turn keep world and local coordinates apart, so
    // mixing them up would show in the get-out position.
    car = MakeCar(Vector3(10, 0, 20), 90, parts);
    seat = car->GetComponentInChildren<CarEnterExit>();
    player = app.CreateGameObject("Player");
    player->transform()->SetPosition(Vector3(3, 0, 3));
    Run(0.5);
  }
};

TEST_F(EnterExitTest, EnterPutsThePlayerInsideAndHandsTheCarToTheDriver) {
  ASSERT_NE(seat, nullptr);
  EXPECT_FALSE(car->canControl);
  // Another mode is chosen first, so that finding TPS later proves that Enter sets it.
  camera->ChangeCamera(CameraMode::TOP);
  seat->Enter(player);

  EXPECT_TRUE(seat->isPlayerIn);
  EXPECT_EQ(player->transform()->GetParent(), seat->transform());
  EXPECT_TRUE(Approximately(player->transform()->GetLocalPosition(), Vector3::Zero()));
  EXPECT_EQ(player->transform()->GetLocalRotation(), Quaternion::Identity());
  EXPECT_FALSE(player->IsActiveSelf());
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(camera->IsEnabled());
  EXPECT_TRUE(camera->GetComponent<Camera>()->IsEnabled());
  EXPECT_EQ(camera->cameraMode, CameraMode::TPS);
  EXPECT_EQ(camera->GetPlayerCar(), car);
  EXPECT_TRUE(dashboard->isShown);
  EXPECT_EQ(dashboard->GetCar(), car);

  // The keyboard now drives it.
  Keys().PressKey(KeyCode::UpArrow);
  Run(2);
  EXPECT_GT(car->speed, 10);
  EXPECT_TRUE(car->canControl);
}

TEST_F(EnterExitTest, ExitPutsThePlayerAtTheGetOutPointWithItsHeadingAndReleasesTheCar) {
  seat->Enter(player);
  car->transform()->SetRotation(Quaternion::Euler(8, 90, 5));  // parked on a slope
  // Taken from the tilted car before Exit, because the get-out offset is in the car's own space
  // and follows its slope.
  const Vector3 expected = car->transform()->TransformPoint(Vector3(CarEnterExit::GET_OUT_OFFSET_X, 0, 0));
  const Vector3 getOutForward = seat->getOutPoint->GetForward();
  seat->Exit();

  EXPECT_FALSE(seat->isPlayerIn);
  EXPECT_EQ(player->transform()->GetParent(), nullptr);
  EXPECT_TRUE(player->IsActiveSelf());
  EXPECT_TRUE(Approximately(player->transform()->GetPosition(), expected, 1e-3f));
  const Vector3 up = player->transform()->GetUp();
  EXPECT_NEAR(up.y, 1, 1e-4f) << "only the heading is kept";
  const Vector3 f = player->transform()->GetForward();
  // atan2(x, z) is the heading about the vertical axis, so the tilt that the get-out point shares
  // with the car drops out of the comparison.
  EXPECT_NEAR(std::atan2(f.x, f.z), std::atan2(getOutForward.x, getOutForward.z), 1e-3f);
  EXPECT_FALSE(car->canControl);
  EXPECT_FALSE(car->engineRunning);
  EXPECT_FALSE(camera->IsEnabled());
  EXPECT_FALSE(camera->GetComponent<Camera>()->IsEnabled());
  EXPECT_FALSE(dashboard->isShown);

  // Exit twice, or without anyone in, changes nothing.
  player->transform()->SetPosition(Vector3(50, 0, 50));
  seat->Exit();
  EXPECT_TRUE(Approximately(player->transform()->GetPosition(), Vector3(50, 0, 50)));
}

TEST_F(EnterExitTest, KeepEnginesAliveLeavesTheEngineRunningOnExit) {
  // The setting spares the engine only; control is still taken away on exit.
  Settings().keepEnginesAlive = true;
  seat->Enter(player);
  seat->Exit();
  EXPECT_TRUE(car->engineRunning);
  EXPECT_FALSE(car->canControl);
}

TEST_F(EnterExitTest, AnEmptyCarIsKeptUncontrollableEveryFrame) {
  car->SetCanControl(true);
  Keys().PressKey(KeyCode::UpArrow);
  Run(2);
  EXPECT_FALSE(car->canControl);
  EXPECT_NEAR(car->speed, 0, 0.5f);
  seat->Enter(player);
  seat->Exit();
  // Written straight to the field, past SetCanControl, and after someone has been in and out. The
  // next frames must take it back all the same.
  car->canControl = true;
  Run(0.1);
  EXPECT_FALSE(car->canControl);
}

TEST_F(EnterExitTest, ASecondPlayerCannotTakeTheSeatOfTheOneInside) {
  GameObject* other = app.CreateGameObject("Other");
  seat->Enter(player);
  seat->Enter(other);
  EXPECT_TRUE(app.GetLog().Contains("Other cannot enter, Player is in"));
  EXPECT_TRUE(other->IsActiveSelf());
  EXPECT_EQ(other->transform()->GetParent(), nullptr);
  // The refused Enter must not have replaced the stored occupant, or this would let out Other and
  // leave Player inactive in the car.
  seat->Exit();
  EXPECT_EQ(player->transform()->GetParent(), nullptr);
  EXPECT_TRUE(player->IsActiveSelf());
  // Null players are refused.
  seat->Enter(nullptr);
  EXPECT_FALSE(seat->isPlayerIn);
}

TEST_F(EnterExitTest, AvailabilityIsWrittenByTheScenesWiringAndNothingElse) {
  EXPECT_TRUE(seat->AvailableToEnter());
  std::string error;
  EXPECT_TRUE(CallByName(seat, "SetAvailableToEnter", Value(false), &error)) << error;
  EXPECT_FALSE(seat->AvailableToEnter());
  // Getting in and out must leave the flag at false; an Exit that made the seat available again
  // would fail here.
  seat->Enter(player);
  seat->Exit();
  EXPECT_FALSE(seat->AvailableToEnter());
}

TEST_F(EnterExitTest, WorksWithoutCameraOrDashboardInTheScene) {
  // The fixture's camera and dashboard pointers must not be used after this. Enter and Exit have
  // to cope with finding neither object.
  Destroy(camera->gameObject());
  Destroy(dashboard->gameObject());
  app.Step(FRAME);
  seat->Enter(player);
  EXPECT_TRUE(seat->isPlayerIn);
  EXPECT_TRUE(car->canControl);
  seat->Exit();
  EXPECT_FALSE(seat->isPlayerIn);
  EXPECT_TRUE(player->IsActiveSelf());
}

}  // namespace
}  // namespace td::vehicle::test
