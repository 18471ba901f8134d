// SPDX-License-Identifier: MIT
// The orbit camera's idle turn, its drags and pinches and its return to idle, and the wall
// clip against a wall and the player's own car.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/Driving/DrivingRegistration.h"
#include "game/Driving/OrbitCameras.h"

namespace game {
namespace {

// Feeds touches and frames to the orbit camera and compares its angles and distance with worked
// values, then does the same for the wall clip with colliders on the line of sight. An application
// step runs the camera's idle turn and holds the pitch to its limits, while the explicit
// UpdateCameraPosition call applies the fingers' movement. A test that drags therefore needs both,
// in that order, and one more step before it reads a limited pitch.
constexpr double FRAME = 1.0 / 60.0;

class Cameras : public ::testing::Test {
 protected:
  Cameras() { RegisterDriving(app); }

  // The pitch is set before the orbit is added, because the orbit starts from it. The target stays
  // at the origin, which lets a test measure the distance from zero. The closing step lets the
  // component start.
  MouseOrbitImproved& Orbit() {
    td::GameObject* eye = app.CreateGameObject("View");
    eye->transform()->SetEulerAngles(td::Vector3(30, 0, 0));
    eye->AddComponent<td::Camera>();
    auto* orbit = eye->AddComponent<MouseOrbitImproved>();
    orbit->target = app.CreateGameObject("Car")->transform();
    app.Step(FRAME);
    return *orbit;
  }
  // One frame in which the finger moves by `delta` (begun in an earlier frame).
  void Move(MouseOrbitImproved& orbit, int finger, td::Vector2& at, td::Vector2 delta) {
    at = at + delta;
    app.GetInput().MoveTouch(finger, at);
    app.Step(FRAME);
    orbit.UpdateCameraPosition();
  }

  td::Application app;
  // Declared after the application, so it is built later and destroyed first, while the
  // application still exists.
  td::Application::Scope scope{app};
};

TEST_F(Cameras, TheOrbitTurnsByItselfAFixedStepAFrame) {
  MouseOrbitImproved& orbit = Orbit();
  EXPECT_FLOAT_EQ(orbit.y, 30) << "starts from the camera's own pitch";
  const float before = orbit.targetX;
  for (int i = 0; i < 10; ++i) app.Step(FRAME);
  // Ten frames of 0.35 degrees each. The step belongs to the frame, not to the elapsed time.
  EXPECT_NEAR(orbit.targetX - before, 3.5f, 1e-3f);
  EXPECT_NEAR(td::Vector3::Distance(orbit.transform()->GetPosition(), td::Vector3::Zero()), orbit.distance, 1e-3f);
  orbit.autoRotate = false;
  app.Step(FRAME);
  EXPECT_NEAR(orbit.targetX - before, 3.5f, 1e-3f);
}

TEST_F(Cameras, ADragTurnsItWithinThePitchLimitsAndItTurnsByItselfAgainAfterTheDelay) {
  MouseOrbitImproved& orbit = Orbit();
  td::Vector2 at(600, 300);
  app.GetInput().BeginTouch(0, at);
  // Makes the touch one frame old, so that the next movement counts as a drag and not as a new
  // press.
  app.Step(FRAME);
  const float yaw = orbit.targetX;
  // The drag adds 10 * 175 * 0.02 = 35 degrees, on top of the 0.35 from the idle turn of the same
  // frame.
  Move(orbit, 0, at, td::Vector2(10, 0));
  // The frame's idle step came before the touch was read.
  EXPECT_NEAR(orbit.targetX, yaw + 0.35f + 10 * 175 * 0.02f, 1e-2f);
  EXPECT_TRUE(orbit.isManualRotate);
  Move(orbit, 0, at, td::Vector2(0, -200));  // pulls the pitch far up
  app.Step(FRAME);
  EXPECT_FLOAT_EQ(orbit.targetY, 80);
  // Twice the earlier distance the other way, enough to cross from the upper limit of 80 to the
  // lower one of 10.
  Move(orbit, 0, at, td::Vector2(0, 400));
  app.Step(FRAME);
  EXPECT_FLOAT_EQ(orbit.targetY, 10);
  app.GetInput().EndTouch(0);
  const float held = orbit.targetX;
  // Four seconds pass without a turn and two more end the manual state, so the delay has to lie
  // between 4 and 6 s.
  for (int i = 0; i < 60 * 4; ++i) app.Step(FRAME);
  EXPECT_FLOAT_EQ(orbit.targetX, held) << "no idle turn within the delay";
  for (int i = 0; i < 60 * 2; ++i) app.Step(FRAME);
  EXPECT_FALSE(orbit.isManualRotate);
  EXPECT_GT(orbit.targetX, held);
}

TEST_F(Cameras, APinchChangesTheDistanceWithinItsRange) {
  MouseOrbitImproved& orbit = Orbit();
  // A narrow range lets a few spreads reach its end.
  orbit.maxDistance = 3;
  orbit.distance = 1;
  td::Vector2 a(500, 300), b(700, 300);
  app.GetInput().BeginTouch(0, a);
  app.GetInput().BeginTouch(1, b);
  app.Step(FRAME);
  auto spread = [&] {  // each finger 5 px outwards in one frame
    a = a + td::Vector2(-5, 0);
    b = b + td::Vector2(5, 0);
    app.GetInput().MoveTouch(0, a);
    app.GetInput().MoveTouch(1, b);
    app.Step(FRAME);
    orbit.UpdateCameraPosition();
  };
  // The fingers part by 10 px, so the distance grows by exactly pinchSpeed.
  spread();
  EXPECT_NEAR(orbit.distance, 1 + 10 * orbit.pinchSpeed / 10, 1e-4f) << "spreading moves out";
  // With the first one that makes 21 spreads; covering the 2 units up to the limit takes a
  // pinchSpeed of about 0.1 or more.
  for (int i = 0; i < 20; ++i) spread();
  EXPECT_FLOAT_EQ(orbit.distance, 3) << "held to maxDistance";
}

TEST_F(Cameras, AnglesTakeTheWayTheRulesGive) {
  // The target is kept at 350 although -10 would be nearer to 10: this function does not look for
  // the short way.
  EXPECT_FLOAT_EQ(MouseOrbitImproved::TargetAngle(10, 350), 350);
  EXPECT_FLOAT_EQ(MouseOrbitImproved::TargetAngle(170, 20), 20);
  EXPECT_FLOAT_EQ(MouseOrbitImproved::TargetAngle(-100, 200), 200);
  // A whole turn comes off before the limits apply: -400 becomes -40 and 430 becomes 70, both
  // inside. 85 needs no unwinding and is cut to 80.
  EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(-400, -90, 90), -40);
  EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(430, 0, 90), 70);
  EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(85, 10, 80), 80);
}

// A view set after drags have wound the yaw past whole turns is reached the short way.
TEST_F(Cameras, SetAngleTurnsTheShortWayEvenAfterWholeTurns) {
  MouseOrbitImproved& orbit = Orbit();
  orbit.x = orbit.targetX = 10;
  orbit.SetAngle(td::Vector2(350, 20));
  EXPECT_FLOAT_EQ(orbit.targetX, 350);
  EXPECT_FLOAT_EQ(orbit.targetY, 20);
  // 800 degrees is the same view as 80. Unless the two turns are removed from x as well, reaching
  // 90 would spin the camera back by 710 degrees instead of on by 10.
  orbit.x = orbit.targetX = 2 * 360 + 80;
  orbit.SetAngle(td::Vector2(90, 20));
  EXPECT_FLOAT_EQ(orbit.targetX, 90);
  EXPECT_FLOAT_EQ(orbit.x, 80) << "the same view, unwound";
}

TEST_F(Cameras, AWallPullsTheCameraInButThePlayersOwnCarDoesNot) {
  td::GameObject* eye = app.CreateGameObject("Eye");
  eye->transform()->SetPosition(td::Vector3(0, 1, -10));
  auto* clip = eye->AddComponent<WallClip>();
  clip->target = app.CreateGameObject("Target")->transform();

  td::GameObject* car = app.CreateGameObject("PlayerCar");
  car->SetTag("Player");
  car->transform()->SetPosition(td::Vector3(0, 1, -3));
  car->AddComponent<td::BoxCollider>();
  // Kinematic, so that gravity does not carry the car off the line of sight.
  car->AddComponent<td::Rigidbody>()->SetIsKinematic(true);
  td::GameObject* zone = app.CreateGameObject("Zone");
  zone->transform()->SetPosition(td::Vector3(0, 1, -5));
  zone->AddComponent<td::BoxCollider>()->SetIsTrigger(true);
  app.Step(FRAME);
  EXPECT_FLOAT_EQ(eye->transform()->GetPosition().z, -10) << "its own car and triggers are looked through";

  td::GameObject* wall = app.CreateGameObject("Wall");
  wall->transform()->SetPosition(td::Vector3(0, 1, -7));
  // One unit deep around z -7, so the face towards the target lies at -6.5. The car and the zone
  // are nearer to the target and must still be looked through.
  wall->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(10, 10, 1));
  app.Step(FRAME);
  EXPECT_NEAR(eye->transform()->GetPosition().z, -6.5f, 1e-3f) << "pulled to the wall's near face";

  clip->WallClipEnable(false);
  // The clip has moved the eye itself, so it is put back behind the wall before the check that it
  // now stays there.
  eye->transform()->SetPosition(td::Vector3(0, 1, -10));
  app.Step(FRAME);
  EXPECT_FLOAT_EQ(eye->transform()->GetPosition().z, -10);
}

}  // namespace
}  // namespace game
