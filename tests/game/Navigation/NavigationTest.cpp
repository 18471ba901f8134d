// SPDX-License-Identifier: MIT
// The route arrow and the map target the level sets.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Navigation/NavigationRegistration.h"

namespace game {
namespace {

// Checks the on-screen arrow that points to a target and the distance text that goes with it.
// SetTarget and ClearTarget show and hide the arrow object at once, while distance, angles and
// text are worked out in the physics step, which the tests reach through app.Step(0.03). The
// distance runs from selfTransform; the heading is taken against offsetTransform once that is set.
class RouteArrow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNavigation(app);
    app.MakeCurrent();
    hud = td::CreateUiObject(app, "RouteArrow");
    arrowObject = td::CreateUiObject(app, "Arrow", hud->transform());
    distance = td::CreateUiObject(app, "Distance", hud->transform())->AddComponent<td::Text>();
    nav = hud->AddComponent<NavigationTransform>();
    nav->navigatorObject = arrowObject;
    nav->navigatorRect = arrowObject->GetComponent<td::RectTransform>();
    nav->distanceText = distance;
    self = app.CreateGameObject("Self")->transform();
    nav->selfTransform = self;
    target = app.CreateGameObject("Target")->transform();
  }

  td::Application app;
  td::GameObject* hud = nullptr;
  td::GameObject* arrowObject = nullptr;
  td::Text* distance = nullptr;
  NavigationTransform* nav = nullptr;
  td::Transform* self = nullptr;
  td::Transform* target = nullptr;
};

TEST_F(RouteArrow, ShownExactlyWhileATargetIsSetEvenBeforeAPhysicsStep) {
  // SetUp adds the component before it fills in navigatorObject, so switching it off and on runs
  // the enabling code again with the arrow known.
  nav->SetEnabled(false);
  nav->SetEnabled(true);
  EXPECT_FALSE(arrowObject->IsActiveSelf());
  nav->SetTarget(target);
  EXPECT_TRUE(arrowObject->IsActiveSelf());
  nav->ClearTarget();
  EXPECT_FALSE(arrowObject->IsActiveSelf());
  EXPECT_EQ(nav->Target(), nullptr);
}

TEST_F(RouteArrow, DistanceTextSwitchesToKilometresAtTheThreshold) {
  struct Case {
    float metres;
    const char* text;
  };
  // Metres are cut, not rounded, so 499.9 stays 499m; from 500 on the text has kilometres to one
  // decimal, and 1.25 goes up to 1.3.
  for (Case c : {Case{0, "0m"}, Case{12.9f, "12m"}, Case{499.9f, "499m"}, Case{500, "0.5km"}, Case{1234, "1.2km"},
                 Case{1250, "1.3km"}}) {
    SCOPED_TRACE(c.metres);
    EXPECT_EQ(nav->DistanceLabel(c.metres), c.text);
  }
}

TEST_F(RouteArrow, PhysicsStepMeasuresFromSelfAndTurnsByTheReferenceHeading) {
  target->SetPosition(td::Vector3(0, 0, 1234));
  nav->SetTarget(target);
  app.Step(0.03);
  EXPECT_NEAR(nav->distance, 1234, 0.01);
  EXPECT_EQ(distance->text, "1.2km");
  // Straight ahead: no turn.
  EXPECT_NEAR(arrowObject->transform()->GetLocalEulerAngles().y, 0, 0.01);

  // The reference heading turned 90° right: the arrow turns by the difference.
  td::Transform* camera = app.CreateGameObject("Camera")->transform();
  camera->SetEulerAngles(td::Vector3(0, 90, 0));
  nav->offsetTransform = camera;
  app.Step(0.03);
  EXPECT_NEAR(nav->euler.y, 90, 0.01);
  EXPECT_NEAR(nav->distance, 1234, 0.01) << "the position still comes from selfTransform";

  nav->ClearTarget();
  // No measured distance is negative, so -1 would be replaced if a step still computed one.
  nav->distance = -1;
  app.Step(0.03);
  EXPECT_EQ(nav->distance, -1) << "nothing is computed without a target";
}

TEST_F(RouteArrow, DistanceTextAcrossTheThresholdAsThePhysicsStepMeasuresIt) {
  nav->SetTarget(target);
  struct Case {
    float z;
    const char* text;
  };
  for (Case c : {Case{499.9f, "499m"}, Case{500, "0.5km"}, Case{1234, "1.2km"}}) {
    // The target moves without another SetTarget call: its position is read afresh in the physics
    // step.
    target->SetPosition(td::Vector3(0, 0, c.z));
    app.Step(0.03);
    EXPECT_EQ(distance->text, c.text);
  }
}

TEST_F(RouteArrow, TargetAtTheReferencePointKeepsTheLastAngles) {
  target->SetPosition(td::Vector3(100, 0, 0));
  nav->SetTarget(target);
  app.Step(0.03);
  const td::Quaternion before = arrowObject->transform()->GetLocalRotation();
  // The arrow must have turned first, or keeping the last angles could not be told from resetting
  // them.
  ASSERT_GT(td::Quaternion::Angle(before, td::Quaternion::Identity()), 1.0f);
  // Both points now coincide, which leaves no direction to turn to, yet the distance is still
  // written as 0m.
  target->SetPosition(self->GetPosition());
  app.Step(0.03);
  EXPECT_LT(td::Quaternion::Angle(arrowObject->transform()->GetLocalRotation(), before), 0.01f);
  EXPECT_EQ(distance->text, "0m");
}

TEST_F(RouteArrow, TargetIsSetByObjectName) {
  target->gameObject()->SetName("Station");
  nav->SetTargetObject("Station");
  EXPECT_EQ(nav->Target(), target);
  // A name that is not found clears the earlier target instead of keeping it, and leaves a line in
  // the log.
  nav->SetTargetObject("Nowhere");
  EXPECT_EQ(nav->Target(), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("no active object named 'Nowhere'"));
}

TEST_F(RouteArrow, SelfTransformDefaultsToItsOwnWhenEnabled) {
  nav->selfTransform = nullptr;
  nav->SetEnabled(false);
  nav->SetEnabled(true);
  EXPECT_EQ(nav->selfTransform.Get(), hud->transform());
}

}  // namespace
}  // namespace game
