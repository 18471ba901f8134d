// SPDX-License-Identifier: MIT
// The game as a player reaches a level: booted from the first scene, through the menu and
// level selection with a chosen start point, driven by scenario.

#include <cmath>
#include <filesystem>

#include "engine/core/DateTime.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/app/scenario/PlayScenario.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using namespace td::scenario;

// Plays the way into a level as taps at screen positions and presses by object path, then checks
// the outcome both through scenario expectations and on the live game objects. Each test boots its
// own Game from scene 0 and waits for a scene before touching its controls. PlayScenario runs
// texts written here, while the tour is loaded from the content directory and given to the runner
// directly. The taps depend on the screen layout, so moving a control means changing its
// coordinates here.
TEST(LevelScenario, LevelSelectionWithAStartPointPutsThePlayerInTheCarThere) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  ScenarioResult r = PlayScenario(g, R"json([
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
  // The rest compares positions and parents with the spawn point itself, so moving the point in
  // the level does not break the test.
  GameController3& gc = g.Controller();
  // Children count from zero, so index 2 is the point behind the "Start 3" button tapped above.
  td::Transform* point = gc.singlePlayerSpawnPoints->GetChild(2);
  td::Vector3 at = gc.GetPlayerCar()->GetPosition();
  // Ground distance and height are checked apart and with some slack, because the level has
  // already run for a second by now and the car need not stand exactly on the point.
  EXPECT_LT(std::hypot(at.x - point->GetPosition().x, at.z - point->GetPosition().z), 0.3f);
  EXPECT_NEAR(at.y, point->GetPosition().y, 0.3f);
  EXPECT_LT(td::Quaternion::Angle(gc.GetPlayerCar()->GetRotation(), point->GetRotation()), 3.0f);
  // The player object was just found inactive, yet it still exists: it hangs under the car, so it
  // moves along with it.
  EXPECT_TRUE(g.Find("Player")->transform()->IsChildOf(gc.GetPlayerCar()));
}

TEST(LevelScenario, MenuButtonsArePressedByTheirPath) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  // The same path is pressed twice, first where the button exists and again after the scene has
  // changed. The second press shows that a path is looked up in the current scene and not
  // remembered from before.
  ScenarioResult r = PlayScenario(g, R"json([
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"press": "Canvas/MenuPanel/BtnPlay"},
    {"until_scene": "SelectLevel", "timeout_seconds": 5},
    {"press": "Canvas/MenuPanel/BtnPlay"}
  ])json");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.failedStep, 4u) << r.message;  // the menu is gone with its scene
  // rfind with position 0 matches at the start of the text only, so this is a prefix test: the
  // message may go on after the scene's name.
  EXPECT_EQ(r.message.rfind(R"(steps[4] (press): no object at "Canvas/MenuPanel/BtnPlay" in scene "SelectLevel")", 0), 0u)
      << r.message;
}

TEST(LevelScenario, TheRunnersTourDrivesALevelAndJoinsAFreeRide) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  // A file that is absent or does not parse leaves p.scenario empty, and the assertion below then
  // stops the test with the parser's error before the scenario is dereferenced.
  ScenarioParse p = LoadScenarioFile(std::filesystem::path(TOWNDRIVE_CONTENT_DIR) / "Scenarios" / "Tour.json");
  ASSERT_TRUE(p.scenario) << p.error;
  ScenarioResult r = ScenarioRunner(g.app, FRAME).Run(*p.scenario);
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(g.app.GetActiveScene().name, "Level1");
}

TEST(LevelScenario, TheMapPansZoomsAndTheRouteArrowMeasuresToAStation) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  // Drags move the map by pixels divided by zoom: 100 px at zoom 5 is 20 units, so offsetX goes
  // from -2.5 to 17.5 and offsetY stays at 40. The 900 px drag would add 180 and reach (197.5,
  // 40), about 201.5 long, so the offset is cut to 200. The pinch brings the zoom to 9, the first
  // button tap to 10, and the second changes nothing at the limit. The route arrow stays hidden
  // until SetTargetObject gives it a target, and two frames later it shows the distance.
  ScenarioResult r = PlayScenario(g, "[" + std::string(MENU_TO_FREE_RIDE_IN_LEVEL1) + R"json(
    {"run_seconds": 1},
    {"expect": {"active": "CommonCanvas/GPSMap", "equals": false}},
    {"tap": [1220, 340], "comment": "Map"},
    {"expect": {"active": "CommonCanvas/GPSMap", "equals": true}},
    {"expect": {"component": "GPSNavigator", "property": "ZoomFactor", "equals": 5}},
    {"expect": {"component": "GPSNavigator", "property": "offsetX", "equals": -2.5, "tolerance": 0.5}},
    {"expect": {"component": "GPSNavigator", "property": "offsetY", "equals": 40, "tolerance": 0.5}},
    {"drag": {"from": [600, 360], "to": [700, 360], "seconds": 0.25}, "comment": "100 px at zoom 5"},
    {"expect": {"component": "GPSNavigator", "property": "offsetX", "equals": 17.5, "tolerance": 0.5}},
    {"expect": {"component": "GPSNavigator", "property": "offsetY", "equals": 40, "tolerance": 0.5}},
    {"drag": {"from": [200, 300], "to": [1100, 300], "seconds": 0.25}, "comment": "900 px: beyond maxOffset"},
    {"expect": {"component": "GPSNavigator", "property": "offsetLength", "equals": 200, "tolerance": 0.01}},
    {"pinch": {"center": [640, 360], "from_distance": 100, "to_distance": 300, "seconds": 0.5}},
    {"expect": {"component": "GPSNavigator", "property": "ZoomFactor", "equals": 9, "tolerance": 0.01}},
    {"tap": [1085, 225], "comment": "Zoom in"},
    {"tap": [1085, 225], "comment": "Zoom in, at the limit"},
    {"run_seconds": 0.5},
    {"expect": {"component": "GPSNavigator", "property": "ZoomFactor", "equals": 10}},
    {"tap": [1085, 165], "comment": "Zoom out"},
    {"run_seconds": 0.5},
    {"expect": {"component": "GPSNavigator", "property": "ZoomFactor", "equals": 9}},
    {"expect": {"component": "GPSNavigator", "property": "mapObjectCount", "equals": 11}, "comment": "two gas stations, the start of the race and the eight mission starts"},
    {"tap": [1085, 625], "comment": "Close"},
    {"expect": {"active": "CommonCanvas/GPSMap", "equals": false}},
    {"expect": {"active": "CommonCanvas/CarUI/RouteArrow/Arrow", "equals": false}},
    {"call": {"component": "NavigationTransform", "method": "SetTargetObject", "arg": "GasStation0"}},
    {"run_frames": 2},
    {"expect": {"active": "CommonCanvas/CarUI/RouteArrow/Arrow", "equals": true}},
    {"expect": {"component": "NavigationTransform", "property": "distanceText", "equals": "23m"}}
  ])json");
  ASSERT_TRUE(r.passed) << r.message;
}

}  // namespace
}  // namespace game::test
