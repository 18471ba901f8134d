// SPDX-License-Identifier: MIT
// Traffic cars' stop and go with the delayed resume, their wheels, the knock-over props and
// the small contact helpers.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TimeScaleRequests.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/Traffic/StreetProps.h"
#include "game/Traffic/TrafficCar.h"
#include "game/Traffic/TrafficRegistration.h"
#include "platform/spline/SplineMove.h"

namespace game {
namespace {

// Drives a small scene frame by frame and checks how traffic reacts to what its colliders meet. A
// blocker placed in a car's sensor pauses the SplineMove and stops the wheel, and taking it away
// starts a delay before both go on. The same blocker helper serves the detector group, while the
// props are hit by a real moving body. Contacts and timers advance only in app.Step, so a test
// changes the scene, runs some seconds and then reads the state. Times are picked a little before
// and after each limit instead of exactly on it.
constexpr double FRAME = 1.0 / 60.0;
constexpr int BLOCKER_LAYER = 8;

// Keeps one Application per test, with the traffic types registered before any object is made. The
// mover, sensor and wheel pointers stay null until MakeCar runs, and they point at components
// owned by the scene, so nothing here deletes them.
class Traffic : public ::testing::Test {
 protected:
  Traffic() { RegisterTraffic(app); }

  // A car driving along +z from the origin at 1 m/s, its sensor 3 m ahead, one wheel.
  void MakeCar() {
    td::GameObject* go = app.CreateGameObject("TrafficCar");
    // The car stays inactive until path, mask and wheel list are complete, so its components are
    // enabled with their final settings and with the mover already above them.
    go->SetActive(false);
    mover = go->AddComponent<td::spline::SplineMove>();
    mover->SetPath({td::Vector3(0, 0, 0), td::Vector3(0, 0, 1000)}, td::spline::LoopType::NONE);
    mover->speed = 1;
    td::GameObject* sensorObject = app.CreateGameObject("Sensor", go->transform());
    // With a size of 3 along z and its centre 3 m ahead, the sensor covers 1.5 m to 4.5 m in front
    // of the car's origin, and 0 to 1 m in height.
    sensorObject->transform()->SetLocalPosition(td::Vector3(0, 0.5f, 3));
    auto* box = sensorObject->AddComponent<td::BoxCollider>();
    box->SetSize(td::Vector3(2, 1, 3));
    box->SetIsTrigger(true);
    sensor = sensorObject->AddComponent<TrafficCollision>();
    // The mask holds one bit per layer: 1 << 8 lets through layer 8 and no other, which is why
    // Blocker must set that layer.
    sensor->collisionMask = 1 << BLOCKER_LAYER;
    td::GameObject* wheelObject = app.CreateGameObject("Wheel", go->transform());
    wheelObject->AddComponent<td::MeshRenderer>();
    wheel = wheelObject->AddComponent<TrafficWheel>();
    sensor->trafficWheels.emplace_back(wheel);
    go->SetActive(true);
  }

  // A camera behind the car looking along +z, so the wheel is seen.
  td::Camera* Watch() {
    td::GameObject* eye = app.CreateGameObject("Eye");
    eye->transform()->SetPosition(td::Vector3(0, 2, -10));
    return eye->AddComponent<td::Camera>();
  }

  // A kinematic box on the blocking layer, placed at `at`.
  td::GameObject* Blocker(td::Vector3 at) {
    td::GameObject* go = app.CreateGameObject("Blocker");
    go->SetLayer(BLOCKER_LAYER);
    go->transform()->SetPosition(at);
    go->AddComponent<td::BoxCollider>();
    // Being kinematic, the box stays where a test puts it instead of falling or being pushed, and
    // it can be moved by setting its position.
    go->AddComponent<td::Rigidbody>()->SetIsKinematic(true);
    return go;
  }

  // Runs whole frames only. Rounding matters because a quotient such as 0.1 / FRAME may land just
  // under 6, and plain truncation would then lose a frame.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / FRAME)); ++i) app.Step(FRAME);
  }

  td::Application app;
  // Declared after app, so it is built once app exists and is destroyed before app goes.
  td::Application::Scope scope{app};
  td::spline::SplineMove* mover = nullptr;
  TrafficCollision* sensor = nullptr;
  TrafficWheel* wheel = nullptr;
};

TEST_F(Traffic, ABlockedCarStopsAtOnceAndDrivesOnTwoPointOneSecondsAfterTheWayClears) {
  MakeCar();
  Watch();
  Seconds(0.5);
  ASSERT_TRUE(mover->IsMoving());
  const td::Vector3 far(50, 0, 0);
  // The offset equals the sensor's local position, so the blocker appears at the sensor's centre
  // wherever the car has got to by now.
  td::GameObject* blocker = Blocker(mover->transform()->GetPosition() + td::Vector3(0, 0.5f, 3));
  Seconds(0.1);
  EXPECT_TRUE(mover->IsPaused());
  EXPECT_TRUE(wheel->Stoped);
  const float stoppedAt = mover->transform()->GetPosition().z;

  // The blocker is moved 50 m sideways, not destroyed, so this covers the leave caused by a
  // collider going out of the sensor.
  blocker->transform()->SetPosition(far);
  Seconds(2.0);
  EXPECT_TRUE(mover->IsPaused()) << "still within the delay";
  EXPECT_FLOAT_EQ(mover->transform()->GetPosition().z, stoppedAt);
  // That makes 2.2 s since the way cleared, just past the 2.1 s delay, while the check above stood
  // at 2.0 s.
  Seconds(0.2);
  EXPECT_TRUE(mover->IsMoving());
  EXPECT_FALSE(wheel->Stoped);
}

// Mend: a resume waiting from an earlier leave used to let the car go 0.1 s after a blocker
// that came back left again; every leave restarts the delay and a blocker inside cancels it.
TEST_F(Traffic, OnlyTheLastLeaveCountsAndABlockerInsideCancelsAWaitingResume) {
  MakeCar();
  Seconds(0.2);
  // Taken while the car still drives. It stops almost at once, so the same point is still inside
  // the sensor when the blocker returns later.
  const td::Vector3 inFront = mover->transform()->GetPosition() + td::Vector3(0, 0.5f, 3);
  const td::Vector3 far(50, 0, 0);
  td::GameObject* blocker = Blocker(inFront);
  Seconds(0.1);
  ASSERT_TRUE(mover->IsPaused());
  blocker->transform()->SetPosition(far);
  Seconds(2.0);  // a resume is due in 0.1 s
  ASSERT_TRUE(sensor->IsResumePending());
  blocker->transform()->SetPosition(inFront);
  Seconds(0.1);
  EXPECT_FALSE(sensor->IsResumePending()) << "a blocker inside cancels the waiting resume";
  // Counting from the first leave, this second leave is at 2.1 s. The checks below fall at 2.6 s
  // and 4.1 s, both paused, and at 4.3 s, moving, because the resume is now due at 4.2 s.
  blocker->transform()->SetPosition(far);
  Seconds(0.5);
  EXPECT_TRUE(mover->IsPaused()) << "the first leave's resume must not fire";
  Seconds(1.5);
  EXPECT_TRUE(mover->IsPaused());
  Seconds(0.2);
  EXPECT_TRUE(mover->IsMoving()) << "2.1 s after the last leave";
}

TEST_F(Traffic, WheelsTurnFiftyDegreesASecondPerSpeedWhileSeenAndMoving) {
  MakeCar();
  td::Camera* eye = Watch();
  Seconds(0.1);
  ASSERT_TRUE(wheel->IsEnabled()) << "seen by the camera";
  EXPECT_FLOAT_EQ(wheel->speed, 1) << "taken from the mover";
  const td::Quaternion before = wheel->transform()->GetLocalRotation();
  // At speed 1 the wheel should turn 1 x 50 = 50 degrees in this second. One frame is about 0.83
  // degrees, so the tolerance of 1.5 allows for one frame more or less.
  Seconds(1.0);
  EXPECT_NEAR(td::Quaternion::Angle(before, wheel->transform()->GetLocalRotation()), 50, 1.5f);

  // Out of every camera's view it is switched off; back in view, on again.
  eye->transform()->SetEulerAngles(td::Vector3(0, 180, 0));
  // The wheel is switched on or off while frames run, so a few must pass after the camera turns
  // before the state is read.
  Seconds(0.1);
  EXPECT_FALSE(wheel->IsEnabled());
  eye->transform()->SetEulerAngles(td::Vector3(0, 0, 0));
  Seconds(0.1);
  EXPECT_TRUE(wheel->IsEnabled());

  // A paused mover holds the wheel.
  mover->Pause();
  // The camera faces the wheel again here, so if the wheel stands still it is because of the
  // paused mover and not because it is out of view.
  const td::Quaternion held = wheel->transform()->GetLocalRotation();
  Seconds(0.5);
  EXPECT_NEAR(td::Quaternion::Angle(held, wheel->transform()->GetLocalRotation()), 0, 1e-3f);
}

TEST_F(Traffic, WithoutAMoverAboveThemTheSensorAndTheWheelDoNothing) {
  td::GameObject* lone = app.CreateGameObject("Lone");
  auto* box = lone->AddComponent<td::BoxCollider>();
  box->SetIsTrigger(true);
  auto* stop = lone->AddComponent<TrafficCollision>();
  // With all bits set no layer is filtered out, so the missing mover is the only reason left for
  // nothing to happen.
  stop->collisionMask = ~0;
  auto* spin = app.CreateGameObject("Wheel", lone->transform())->AddComponent<TrafficWheel>();
  stop->trafficWheels.emplace_back(spin);
  Seconds(0.1);
  // The blocker lands on the sensor and is then taken away, so both the enter and the leave run
  // without a mover. Neither may stop the wheel or leave a resume waiting.
  td::GameObject* blocker = Blocker(td::Vector3::Zero());
  Seconds(0.1);
  blocker->transform()->SetPosition(td::Vector3(50, 0, 0));
  Seconds(0.1);
  EXPECT_FALSE(spin->Stoped);
  EXPECT_FALSE(stop->IsResumePending());
}

TEST_F(Traffic, APropFallsOnceWhenThePlayersCarHitsItAndNotForOthers) {
  td::GameObject* ground = app.CreateGameObject("Ground");
  ground->transform()->SetPosition(td::Vector3(0, -0.5f, 0));
  // Centre at -0.5 and height 1 put the top of the ground at y = 0, where the light's 4 m box,
  // centred at 2, also has its foot.
  ground->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(100, 1, 100));
  td::GameObject* light = app.CreateGameObject("TrafficLight");
  light->transform()->SetPosition(td::Vector3(0, 2, 0));
  light->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(0.3f, 4, 0.3f));
  auto* prop = light->AddComponent<svetofor>();

  // Sends a fresh car with the given tag into the light. The car's front starts at z = -2 and the
  // light's near face is at -0.15, so at 15 m/s the 1.85 m gap closes in about 0.12 s, well inside
  // the half second.
  auto hit = [&](const char* tag) {
    td::GameObject* car = app.CreateGameObject("Car");
    car->SetTag(tag);
    car->transform()->SetPosition(td::Vector3(0, 1, -4));
    car->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(1.8f, 1.4f, 4));
    auto* body = car->AddComponent<td::Rigidbody>();
    body->SetMass(1200);
    body->SetVelocity(td::Vector3(0, 0, 15));
    Seconds(0.5);
    app.Destroy(car);
    // Gives the destroyed car time to leave the scene, so the next one doesn't start inside it.
    Seconds(0.1);
  };
  hit("Untagged");
  EXPECT_FALSE(prop->triggered);
  EXPECT_EQ(light->GetComponent<td::Rigidbody>(), nullptr) << "only the player's car knocks it over";
  hit(svetofor::PLAYER_TAG);
  EXPECT_TRUE(prop->triggered);
  ASSERT_NE(light->GetComponent<td::Rigidbody>(), nullptr);
  // Calls the knock-over directly on a prop that is already down, so the count below covers both a
  // repeated call and a repeated hit.
  prop->KnockOver();
  hit(svetofor::PLAYER_TAG);
  EXPECT_EQ(light->GetComponents<td::Rigidbody>().size(), 1u) << "a second hit adds no second body";
  EXPECT_GT(td::Vector3::Angle(light->transform()->GetUp(), td::Vector3::Up()), 30) << "it fell";
}

TEST_F(Traffic, DetectorsGroupsAndCleanUp) {
  td::GameObject* root = app.CreateGameObject("Group");
  auto* group = root->AddComponent<ColliderGroup>();
  EXPECT_TRUE(group->IsCollided()) << "an empty group counts as collided";

  // The group is switched off while the detector is added below it, because it gathers its
  // detectors on being enabled and would otherwise still count as empty.
  root->SetActive(false);
  td::GameObject* a = app.CreateGameObject("A", root->transform());
  a->AddComponent<td::BoxCollider>()->SetIsTrigger(true);
  auto* detector = a->AddComponent<CollisionDetector>();
  detector->collisionMask = 1 << BLOCKER_LAYER;
  int entered = 0;
  // Counts events apart from the IsCollided flag, so that an enter reported again on each frame of
  // contact would show as more than 1.
  detector->onCollide.AddListener([&](td::Collider*) { ++entered; });
  root->SetActive(true);  // collected when enabled
  EXPECT_FALSE(group->IsCollided());
  td::GameObject* blocker = Blocker(td::Vector3::Zero());
  Seconds(0.1);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(detector->IsCollided);
  EXPECT_TRUE(group->IsCollided());
  blocker->transform()->SetPosition(td::Vector3(50, 0, 0));
  Seconds(0.1);
  EXPECT_FALSE(group->IsCollided());

  // The deletor strips the colliders of its object and below.
  td::GameObject* wreck = app.CreateGameObject("Wreck");
  // Kept inactive until the child part exists, so the deletor starts with the whole hierarchy in
  // place.
  wreck->SetActive(false);
  wreck->AddComponent<td::BoxCollider>();
  app.CreateGameObject("Part", wreck->transform())->AddComponent<td::SphereCollider>();
  wreck->AddComponent<ColliderDeletor>();
  wreck->SetActive(true);
  Seconds(0.1);
  EXPECT_TRUE(wreck->GetComponentsInChildren<td::Collider>(true).empty());

  // destroyAfter counts game time only.
  td::GameObject* smoke = app.CreateGameObject("Smoke");
  smoke->AddComponent<destroyAfter>();
  Seconds(4.9);
  EXPECT_TRUE(td::Alive(td::Ref<td::GameObject>(smoke)));
  // Two seconds at this scale add next to nothing to game time, so the smoke's age stays at 4.9 s.
  // The 0.2 s after the release bring it to 5.1 s, past the end of its life.
  app.GetService<td::TimeScaleRequests>().Request("pause", 1e-9f);
  Seconds(2);
  EXPECT_NE(app.FindObjectByName("Smoke"), nullptr) << "paused time does not count";
  app.GetService<td::TimeScaleRequests>().Release("pause");
  Seconds(0.2);
  EXPECT_EQ(app.FindObjectByName("Smoke"), nullptr);
}

}  // namespace
}  // namespace game
