// SPDX-License-Identifier: MIT
// The game's car models drive: full gas to top speed and brake to a stop, steering,
// and no driver input while nobody sits in the car. Flat open ground, keyboard driving.

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/Profile/ContentSettings.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// Puts one car model, named by the test parameter, on a large flat box, drives it with simulated
// keys and reads back its speed, yaw and position. SetUp registers and loads the ground scene,
// places the car and lets it settle, but leaves the player outside, so a test that wants the keys
// to act must call GetIn first.
class Driving : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    td::Application::Scope scope(g.app);
    g.app.AddScene(20, "Proving ground", [](td::Application& app) {
      app.CreateGameObject("Ground")->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(8000, 1, 8000));
      // The box is 1 high, so a centre at -0.5 puts its upper face at height 0.
      app.FindObjectByName("Ground")->transform()->SetPosition(td::Vector3(0, -0.5f, 0));
    });
    g.app.LoadSceneNow(20);
    auto entry = ContentSettings::FindCar(GetParam());
    ASSERT_TRUE(entry);
    // The ground spans -4000 to 4000 along z, so starting at -3000 leaves 7000 of it on the
    // positive side.
    car = entry->InstantiateGameModel(td::Vector3(0, 0, -3000), td::Quaternion::Identity());
    ASSERT_NE(car, nullptr);
    controller = car->GetComponent<td::vehicle::CarController>();
    player = g.app.CreateGameObject("Player");
    g.Seconds(1);  // settles on its springs
  }
  void Hold(td::KeyCode key, double seconds) { g.driver.Hold(key, seconds); }
  void GetIn() { car->GetComponentInChildren<td::vehicle::CarEnterExit>()->Enter(player); }
  float Yaw() { return car->transform()->GetEulerAngles().y; }

  Game g;
  td::GameObject* car = nullptr;
  td::GameObject* player = nullptr;
  td::vehicle::CarController* controller = nullptr;
};

TEST_P(Driving, FullGasReachesNinetyPercentOfTopSpeedAndTheBrakeStopsIt) {
  GetIn();
  td::Input& input = g.app.GetInput();
  input.PressKey(td::KeyCode::W);
  float best = 0;
  // Allows at most 120 s at 60 frames a second. The peak is kept, so a brief drop in speed on the
  // way does not count against the car.
  for (int i = 0; i < 120 * 60 && best < 0.9f * controller->maxspeed; ++i) {
    g.Frames(1);
    best = std::max(best, controller->speed);
  }
  input.ReleaseKey(td::KeyCode::W);
  EXPECT_GE(best, 0.9f * controller->maxspeed) << "top speed " << controller->maxspeed << " km/h";
  EXPECT_LE(best, 1.02f * controller->maxspeed);

  input.PressKey(td::KeyCode::S);
  // Allows at most 30 s for the stop. The speed is signed, hence the absolute value in the check
  // that follows.
  for (int i = 0; i < 30 * 60 && controller->speed > 0.5f; ++i) g.Frames(1);
  EXPECT_LT(std::abs(controller->speed), 0.5f);
  input.ReleaseKey(td::KeyCode::S);
}

TEST_P(Driving, SteeringTurnsTheCarTheWayItIsSteered) {
  GetIn();
  Hold(td::KeyCode::W, 3);
  float before = Yaw();
  // W is pressed by hand and stays down while Hold runs D. Two Hold calls would run one after the
  // other, and the car would steer without gas.
  g.app.GetInput().PressKey(td::KeyCode::W);
  Hold(td::KeyCode::D, 2);
  g.app.GetInput().ReleaseKey(td::KeyCode::W);
  // DeltaAngle takes the short way round: from 350 to 15 degrees is +25, not -335.
  float turned = td::Mathf::DeltaAngle(before, Yaw());
  EXPECT_GT(turned, 20.0f) << "to the right";
  before = Yaw();
  g.app.GetInput().PressKey(td::KeyCode::W);
  Hold(td::KeyCode::A, 2);
  g.app.GetInput().ReleaseKey(td::KeyCode::W);
  EXPECT_LT(td::Mathf::DeltaAngle(before, Yaw()), -20.0f) << "to the left";
}

TEST_P(Driving, NobodyInTheCarMeansTheKeysDoNothing) {
  td::Vector3 start = car->transform()->GetPosition();
  g.app.GetInput().PressKey(td::KeyCode::W);
  Hold(td::KeyCode::D, 3);
  g.app.GetInput().ReleaseKey(td::KeyCode::W);
  EXPECT_FALSE(controller->canControl);
  EXPECT_LT(std::abs(controller->speed), 0.5f);
  EXPECT_LT(td::Vector3::Distance(start, car->transform()->GetPosition()), 0.2f);
  // Getting out again leaves it alone as well.
  GetIn();
  car->GetComponentInChildren<td::vehicle::CarEnterExit>()->Exit();
  // The start is taken again after the exit, so only movement with the car empty counts.
  start = car->transform()->GetPosition();
  Hold(td::KeyCode::W, 2);
  EXPECT_LT(td::Vector3::Distance(start, car->transform()->GetPosition()), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Cars, Driving, ::testing::Values("car_01", "car_04"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace game::test
