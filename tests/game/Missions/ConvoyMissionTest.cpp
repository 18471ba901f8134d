// SPDX-License-Identifier: MIT
// The convoy escort of the first town, driven through its operations with its zones held
// still (the tests say where the player is): waiting and starting the column, the
// out-of-position countdown, a crash, the arrival, the delayed reset on its host.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/Car/Gasoline.h"
#include "game/Missions/TupleMissionController.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using td::vehicle::CarController;
using td::vehicle::IndicatorsOn;

// Drives the convoy job by calling what its zones and cars would report: the start, the player in
// or out of position, a crash and the end zone. The fixture finds the job in the loaded level and
// disables the zones, so the player's position changes only when a test says so. A run goes from
// the waiting column to a success or failure panel, and making the job inactive later brings the
// column back to its start. Label formatting is checked apart, without a level.
class ConvoyLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE);
    g.Frames(1);
    job = g.app.FindObjectOfType<TupleMissionController>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use job and its
    // three cars without checking again.
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(job->cars.size(), 3u);
    for (CortageZone* zone : g.app.FindObjectsOfType<CortageZone>()) zone->SetEnabled(false);
  }
  // The label is written only when the GUI is drawn, so a draw is forced before it is read.
  std::string Label() {
    job->OnGUI();
    return job->outOfCortageText->text;
  }

  Game g;
  // Below g for the order of construction: it refers to g.app.
  td::Application::Scope scope{g.app};
  TupleMissionController* job = nullptr;
};

TEST(ConvoyLabels, DistanceInMetresThenKilometresAndTheCountdownInWholeSeconds) {
  struct Case {
    float metres;
    const char* label;
  };
  // Below the limit of 500 metres are cut, not rounded: 499.6 gives 499 m. From 500 on, kilometres
  // with one decimal are shown, so 2345 gives 2.3 km. A distance that is not a number reads as 0
  // m.
  for (const Case c : {Case{499.6f, "499 m"}, Case{0, "0 m"}, Case{500, "0.5 km"}, Case{2345, "2.3 km"}, Case{NAN, "0 m"}})
    EXPECT_EQ(TupleMissionController::DistanceLabel(c.metres, 500), c.label) << c.metres;
  EXPECT_EQ(TupleMissionController::CountdownLabel(15), "00 : 15");
  EXPECT_EQ(TupleMissionController::CountdownLabel(9.7f), "00 : 09");
  // A frame can carry the countdown slightly below zero; the label must not show a minus sign.
  EXPECT_EQ(TupleMissionController::CountdownLabel(-0.2f), "00 : 00");
}

TEST_F(ConvoyLevel, TheColumnWaitsWithHazardLightsAndDrivesOffAtTheStart) {
  for (auto& car : job->cars) {
    EXPECT_EQ(car->indicatorsOn, IndicatorsOn::ALL);
    EXPECT_FALSE(car->canControl);
    // Kinematic while waiting, so that nothing pushes the column out of place; the start has to
    // undo this along with the lack of control.
    EXPECT_TRUE(car->GetRigidbody()->IsKinematic());
  }
  EXPECT_FALSE(job->playerPosition->gameObject()->IsActiveSelf());
  job->OnMissionStart();
  EXPECT_TRUE(job->isStarted);
  EXPECT_EQ(job->playerCar.Get(), g.Controller().GetPlayerCar());
  for (auto& car : job->cars) {
    EXPECT_EQ(car->indicatorsOn, IndicatorsOn::OFF);
    EXPECT_TRUE(car->canControl);
    EXPECT_FALSE(car->GetRigidbody()->IsKinematic());
  }
  EXPECT_TRUE(job->playerPosition->gameObject()->IsActiveSelf());
  EXPECT_FALSE(job->startTrigger->IsActiveSelf());
  const td::Vector3 leader = job->cars[0]->transform()->GetPosition();
  g.Seconds(3);
  EXPECT_GT(job->cars[0]->transform()->GetPosition().x, leader.x + 5);  // driven along its route
}

TEST_F(ConvoyLevel, OutOfPositionTheCountdownRestartsAtEveryLeavingAndEndsTheJob) {
  job->OnMissionStart();
  job->OnPlayerReturnToCortage();
  EXPECT_TRUE(job->distanceGUI->IsActiveSelf());
  EXPECT_FALSE(job->targetIndicator->IsActiveSelf());
  job->OnPlayerOutOfCortage();
  EXPECT_EQ(Label(), "00 : 15");
  EXPECT_TRUE(job->targetIndicator->IsActiveSelf());
  EXPECT_FALSE(job->distanceGUI->IsActiveSelf());
  // 15 - 10.5 leaves 4.5 seconds, shown as 04 because the fraction is cut.
  g.Seconds(10.5);
  EXPECT_EQ(Label(), "00 : 04");
  job->OnPlayerReturnToCortage();
  job->OnPlayerOutOfCortage();
  EXPECT_EQ(Label(), "00 : 15");
  // After the second leaving 14 seconds are still within the limit and 15.5 are past it. A
  // countdown that went on from the first leaving would have ended the job already.
  g.Seconds(14);
  EXPECT_TRUE(job->isStarted);
  g.Seconds(1.5);
  EXPECT_FALSE(job->isStarted);
  EXPECT_EQ(job->failReasonText->text, "You've lost cortage");
  EXPECT_TRUE(job->failUI->IsActiveSelf());
  EXPECT_FALSE(job->missionUI->IsActiveSelf());
  EXPECT_TRUE(job->startTrigger->IsActiveSelf());
}

TEST_F(ConvoyLevel, ACrashOfAConvoyCarEndsARunningJobAndBrakesThePlayer) {
  job->OnCortageCarCrashed();  // waiting: nothing to fail
  EXPECT_FALSE(job->failUI->IsActiveSelf());
  job->OnMissionStart();
  job->OnCortageCarCrashed();
  EXPECT_FALSE(job->isStarted);
  EXPECT_EQ(job->failReasonText->text, "You've crashed");
  EXPECT_FLOAT_EQ(g.Car()->brakeInput, 1);
}

TEST_F(ConvoyLevel, AConvoyCarCrashesIntoCarsNotIntoTheGround) {
  job->OnMissionStart();
  CortageCar& detector = *job->cars[1]->GetComponent<CortageCar>();
  // Contacts are built by hand and passed in directly, so no real crash has to be staged.
  td::Collision ground;
  ground.gameObject = g.app.FindObjectByName("Ground", true);
  detector.OnCollisionEnter(ground);
  detector.OnCollisionEnter(td::Collision{});  // a contact without an object
  EXPECT_TRUE(job->isStarted);
  td::Collision player;
  player.gameObject = g.Car()->gameObject();
  detector.OnCollisionEnter(player);
  EXPECT_FALSE(job->isStarted);
  EXPECT_EQ(job->failReasonText->text, "You've crashed");
}

TEST_F(ConvoyLevel, OnlyAStopInTheEndZoneInPositionSucceedsEitherWayOfMoving) {
  Gasoline& tank = *g.Car()->GetComponent<Gasoline>();
  tank.gasoline = 30;
  job->OnMissionStart();
  job->OnPlayerReturnToCortage();
  job->SetPlayerInEndTrigger(true);
  // The speed is signed, so its size has to be compared: -5 is below any positive limit yet far
  // from a stop. -1.5 is still moving and -0.5 further down counts as standing.
  for (float speed : {5.0f, -5.0f, -1.5f}) {  // km/h; reversing fast is not standing
    g.Car()->speed = speed;
    // Called directly instead of running a frame, so that the car's own update cannot replace the
    // speed just written.
    job->Update();
    EXPECT_TRUE(job->isStarted) << speed;
  }
  g.Car()->speed = -0.5f;
  job->Update();
  EXPECT_FALSE(job->isStarted);
  EXPECT_TRUE(job->successUI->IsActiveSelf());
  EXPECT_FLOAT_EQ(tank.gasoline, Gasoline::FULL);
  for (auto& car : job->cars) {
    EXPECT_FALSE(car->canControl);
    EXPECT_FLOAT_EQ(car->brakeInput, 1);
  }
}

TEST_F(ConvoyLevel, ANewRunForgetsWhereThePlayerWasAndAResetStopsTheJob) {
  job->OnMissionStart();
  job->OnPlayerReturnToCortage();
  job->OnCortageCarCrashed();
  // The failed run leaves the flag set, which is what makes the next start's clearing visible.
  // Without that clearing a new run would begin as if the player were already in place.
  ASSERT_TRUE(job->playerInPosition);
  job->OnMissionStart();
  EXPECT_FALSE(job->playerInPosition);
  job->Reset();
  EXPECT_FALSE(job->isStarted);
  // Longer than the 15-second countdown, so one that survived the reset would have shown the
  // failure panel.
  g.Seconds(20);  // no countdown runs for a job that was reset
  EXPECT_FALSE(job->failUI->IsActiveSelf());
}

TEST_F(ConvoyLevel, MadeInactiveItIsOfferedAgainLaterWithTheColumnBackAtItsStart) {
  const td::Vector3 start = job->cars[0]->transform()->GetPosition();
  job->OnMissionStart();
  // The column has to drive away first, or its return to the start would prove nothing.
  g.Seconds(3);
  job->OnCortageCarCrashed();
  job->OnMakeMissionInactive();
  EXPECT_FALSE(job->gameObject()->IsActiveSelf());
  EXPECT_TRUE(job->IsResetPending());
  // Together 121 seconds: still inactive after 119, offered again two seconds later.
  g.Seconds(119);
  EXPECT_FALSE(job->gameObject()->IsActiveSelf());
  g.Seconds(2);
  EXPECT_TRUE(job->gameObject()->IsActiveSelf());
  EXPECT_LT(td::Vector3::Distance(job->cars[0]->transform()->GetPosition(), start), 0.5f);
  EXPECT_EQ(job->cars[0]->indicatorsOn, IndicatorsOn::ALL);
  EXPECT_TRUE(job->startTrigger->IsActiveSelf());
}

TEST_F(ConvoyLevel, WithoutACoroutineHostAboveItStaysInactiveAndSaysWhy) {
  // The host is looked for above the job, so detaching the job leaves nothing to run the delayed
  // reset while its object is inactive. The 130 seconds below are past the time at which it would
  // have returned.
  job->transform()->SetParent(nullptr);
  job->OnMakeMissionInactive();
  EXPECT_TRUE(g.app.GetLog().Contains(TupleMissionController::NO_HOST_LOG));
  g.Seconds(130);
  EXPECT_FALSE(job->gameObject()->IsActiveSelf());
}

}  // namespace
}  // namespace game::test
