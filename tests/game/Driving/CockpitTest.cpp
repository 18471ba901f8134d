// SPDX-License-Identifier: MIT
// The steering wheel's angle rules and rounding, its read-outs, and the needle gauges.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Driving/DrivingRegistration.h"
#include "game/Driving/Gauges.h"
#include "game/Driving/SteeringWheel.h"
#include "game/Level/GameController3.h"
#include "game/Profile/Constants.h"
#include "platform/vehicle/DriverInput.h"

namespace game {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class Cockpit : public ::testing::Test {
 protected:
  Cockpit() { RegisterDriving(app); }

  // A wheel without a picture, centred at (100, 100).
  SteeringWheel& Wheel() {
    td::GameObject* go = app.CreateGameObject("Wheel");
    auto* w = go->AddComponent<SteeringWheel>();
    app.Step(FRAME);  // starts (no picture: it says so and keeps its centre)
    w->wheelCenter = td::Vector2(100, 100);
    return *w;
  }

  td::Application app;
  td::Application::Scope scope{app};
};

TEST_F(Cockpit, WheelInputIsRoundedToHundredthsHalfToEvenAndTheAngleDown) {
  SteeringWheel& w = Wheel();
  const struct {
    float angle;
    float input;
    int whole;
  } cases[] = {{12.5f, 0.02f, 12}, {17.5f, 0.04f, 17}, {-12.5f, -0.02f, -13}, {7.5f, 0.02f, 7},
               {500, 1, 500},      {-500, -1, -500},  {0, 0, 0},            {-0.5f, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    w.wheelAngle = c.angle;
    EXPECT_FLOAT_EQ(w.GetInput(), c.input);
    EXPECT_EQ(w.GetAngle(), c.whole);
  }
}

TEST_F(Cockpit, CirclingClockwiseWindsTheWheelOnEitherHalfUpToItsLimit) {
  SteeringWheel& w = Wheel();
  w.PointerDown({100, 200});  // straight up: 0 degrees from up
  const td::Vector2 round[] = {{200, 100}, {101, 0}, {0, 100}, {100, 200}};
  w.Drag(round[0]);
  app.Step(FRAME);
  EXPECT_NEAR(w.wheelAngle, 90, 1e-3f) << "right half: the growing angle turns clockwise";
  for (int i = 1; i < 4; ++i) {
    w.Drag(round[i]);
    app.Step(FRAME);
  }
  // (101, 0) sits just right of the centre's line, so a bottom crossing counts 179.4, not 180.
  EXPECT_NEAR(w.wheelAngle, 360, 1.5f) << "the left half's shrinking angle turns clockwise too";
  for (const td::Vector2& p : round) {
    w.Drag(p);
    app.Step(FRAME);
  }
  EXPECT_FLOAT_EQ(w.wheelAngle, 500) << "wound beyond 500 it stops there";
  EXPECT_FLOAT_EQ(w.GetInput(), 1);
  EXPECT_FLOAT_EQ(app.GetService<td::vehicle::DriverInput>().steeringWheel, 1) << "the car reads the wheel";

  // Counter-clockwise (from the top to the left) unwinds.
  w.Drag({0, 100});
  app.Step(FRAME);
  EXPECT_NEAR(w.wheelAngle, 410, 1e-3f);
}

TEST_F(Cockpit, ADeadZoneTouchDoesNotTurnButIsWhereTheNextTurnIsMeasuredFrom) {
  SteeringWheel& w = Wheel();
  w.PointerDown({100, 200});
  w.Drag({103, 100});  // 3 px right of the centre, 90 degrees from up
  app.Step(FRAME);
  EXPECT_FLOAT_EQ(w.wheelAngle, 0);
  EXPECT_NEAR(w.wheelTempAngle, 90, 1e-3f);
  w.Drag({200, 100});  // also 90 degrees: no turn, where 90 would have counted without the zone
  app.Step(FRAME);
  EXPECT_NEAR(w.wheelAngle, 0, 1e-3f);
}

TEST_F(Cockpit, AReleasedWheelReturnsTenDegreesAFrameAndOnlyADragEndReleasesIt) {
  SteeringWheel& w = Wheel();
  w.wheelAngle = 25;
  for (float expected : {15.0f, 5.0f, 0.0f, 0.0f}) {
    app.Step(FRAME);
    EXPECT_FLOAT_EQ(w.wheelAngle, expected);
  }
  w.wheelAngle = -25;
  app.Step(FRAME);
  EXPECT_FLOAT_EQ(w.wheelAngle, -15);

  // A press without any drag keeps the wheel held (and where it is) until a drag ends.
  w.PointerDown({100, 200});
  for (int i = 0; i < 5; ++i) app.Step(FRAME);
  EXPECT_TRUE(w.isPressed());
  EXPECT_FLOAT_EQ(w.wheelAngle, -15);
  w.EndDrag();
  app.Step(FRAME);
  EXPECT_FALSE(w.isPressed());
  EXPECT_FLOAT_EQ(w.wheelAngle, -5);
}

TEST_F(Cockpit, TheWheelLogsItsStateAndTheReadOutWritesIt) {
  SteeringWheel& w = Wheel();
  td::GameObject* info = app.CreateGameObject("Info");
  auto* text = td::CreateUiObject(app, "Text")->AddComponent<td::Text>();
  auto* debug = info->AddComponent<DebugInfo>();
  debug->debugText = text;
  debug->steeringWheelController = &w;
  w.wheelAngle = 12.5f;
  w.wheelFreeSpeed = 0;
  w.PointerDown({100, 100});  // in the dead zone: held, no turn
  app.Step(FRAME);
  EXPECT_EQ(text->text, "Input value: 0.02 Angle value: 12 Pressed: True");
  EXPECT_TRUE(app.GetLog().Contains("Current input value: 0.0  Current angle value: 12 Is Pressed: True"));
}

// ---- gauges ------------------------------------------------------------------------------

TEST_F(Cockpit, NeedlesFollowTheirValueBetweenTheirEnds) {
  const struct {
    float value;
    float angle;
  } cases[] = {{0, -90}, {75, 45}, {-75, 45}, {150, 180}, {400, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_FLOAT_EQ(NeedleAngle(c.value, 150, -90, 180), c.angle);
  }
  EXPECT_FLOAT_EQ(NeedleAngle(10, 0, -90, 180), -90) << "no top: the needle rests";
  EXPECT_EQ(Dashboard::RpmText(2500.5f), "2500.5 rpm");
  EXPECT_EQ(Dashboard::SpeedText(-63.9f, 1), "63");
  EXPECT_EQ(Dashboard::SpeedText(50, 0.621371f), "31");

  auto* tacho = app.CreateGameObject("Tacho")->AddComponent<Tachometr>();
  tacho->CurrentRPM = 4000;
  app.Step(FRAME);
  EXPECT_NEAR(tacho->transform()->GetLocalEulerAngles().z, 360 - 45, 1e-2f);
}

// Mend: the speedometer used to take the car once when the scene started; a car that spawns
// later (or replaces a destroyed one) must be read.
TEST_F(Cockpit, TheSpeedometerFindsACarThatSpawnsLaterAndMeasuresEveryThirdFrame) {
  td::GameObject* main = app.CreateGameObject("Main");
  main->SetActive(false);
  main->SetTag(Constants::MAIN_TAG);
  auto* level = main->AddComponent<GameController3>();
  level->SetEnabled(false);  // only asked for the car here
  main->SetActive(true);
  auto* gauge = app.CreateGameObject("Needle")->AddComponent<Speedometr>();
  for (int i = 0; i < 6; ++i) app.Step(FRAME);
  EXPECT_FLOAT_EQ(gauge->currentSpeed, 0) << "no car yet: nothing read";

  auto spawn = [&](td::Vector3 velocity) {
    td::GameObject* car = app.CreateGameObject("Car");
    auto* body = car->AddComponent<td::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(velocity);
    level->SetPlayerCar(car->transform());
    return car;
  };
  td::GameObject* car = spawn(td::Vector3(0, 7, 75 / 3.6f));  // 75 km/h forward, climbing
  for (int i = 0; i < 3; ++i) app.Step(FRAME);
  EXPECT_NEAR(gauge->currentSpeed, 75, 0.5f) << "vertical motion does not count";
  EXPECT_NEAR(gauge->NeedleAngleNow(), 45, 0.5f);

  app.Destroy(car);
  app.Step(FRAME);
  spawn(td::Vector3(200 / 3.6f, 0, 0));  // sideways slide of 200 km/h
  int framesUntilRead = 0;
  while (gauge->currentSpeed < 100 && framesUntilRead < 10) {
    app.Step(FRAME);
    ++framesUntilRead;
  }
  EXPECT_LE(framesUntilRead, Speedometr::MEASURE_EVERY);
  EXPECT_NEAR(gauge->currentSpeed, 200, 1);
  EXPECT_FLOAT_EQ(gauge->NeedleAngleNow(), 180);
}

}  // namespace
}  // namespace game
