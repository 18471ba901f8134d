// The game as a player reaches a level: booted from the first scene, through the menu and
// level selection with a chosen start point, driven by scenario.

#include <cmath>
#include <filesystem>

#include "engine/core/DateTime.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/game/Flow/level/LevelFixture.h"

namespace game::test {
namespace {

using namespace td::scenario;

ScenarioResult RunScenario(Game& g, std::string_view text) {
  ScenarioParse p = ParseScenario(text);
  EXPECT_TRUE(p.scenario) << p.error;
  if (!p.scenario) return {};
  return ScenarioRunner(g.app, FRAME).Run(*p.scenario);
}

TEST(LevelScenario, LevelSelectionWithAStartPointPutsThePlayerInTheCarThere) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  ScenarioResult r = RunScenario(g, R"json([
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"tap": [640, 530], "comment": "Play"},
    {"until_scene": "SelectLevel", "timeout_seconds": 5},
    {"run_frames": 1},
    {"tap": [300, 570], "comment": "Free ride"},
    {"tap": [980, 470], "comment": "Start 3"},
    {"tap": [465, 260], "comment": "Level1"},
    {"until_scene": "Preview", "timeout_seconds": 1},
    {"until_scene": "Level1", "timeout_seconds": 5},
    {"run_seconds": 1},
    {"expect": {"component": "GameController3", "property": "isPlayerIn", "equals": true}},
    {"expect": {"component": "GameController3", "property": "carName", "equals": "Car01"}},
    {"expect": {"active": "Player", "equals": false}}
  ])json");
  ASSERT_TRUE(r.passed) << r.message;
  GameController3& gc = g.Controller();
  td::Transform* point = gc.singlePlayerSpawnPoints->GetChild(2);
  td::Vector3 at = gc.GetPlayerCar()->GetPosition();
  EXPECT_LT(std::hypot(at.x - point->GetPosition().x, at.z - point->GetPosition().z), 0.3f);
  EXPECT_NEAR(at.y, point->GetPosition().y, 0.3f);
  EXPECT_LT(td::Quaternion::Angle(gc.GetPlayerCar()->GetRotation(), point->GetRotation()), 3.0f);
  EXPECT_TRUE(g.Find("Player")->transform()->IsChildOf(gc.GetPlayerCar()));
}

TEST(LevelScenario, MenuButtonsArePressedByTheirPath) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  ScenarioResult r = RunScenario(g, R"json([
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"press": "Canvas/MenuPanel/BtnPlay"},
    {"until_scene": "SelectLevel", "timeout_seconds": 5},
    {"press": "Canvas/MenuPanel/BtnPlay"}
  ])json");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.failedStep, 4u) << r.message;  // the menu is gone with its scene
  EXPECT_EQ(r.message.rfind(R"(steps[4] (press): no object at "Canvas/MenuPanel/BtnPlay" in scene "SelectLevel")", 0), 0u)
      << r.message;
}

TEST(LevelScenario, TheRunnersTourDrivesALevelAndJoinsAFreeRide) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  ScenarioParse p = LoadScenarioFile(std::filesystem::path(TOWNDRIVE_CONTENT_DIR) / "Scenarios" / "Tour.json");
  ASSERT_TRUE(p.scenario) << p.error;
  ScenarioResult r = ScenarioRunner(g.app, FRAME).Run(*p.scenario);
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(g.app.GetActiveScene().name, "Level1");
}

}  // namespace
}  // namespace game::test
