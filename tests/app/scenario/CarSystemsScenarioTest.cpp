// SPDX-License-Identifier: MIT
// The car systems in a town, played by scenario: a gas station refuels the car and hides
// its spot for a while; a siren sphere gives the car a siren for its time.

#include <string>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/app/scenario/PlayScenario.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using namespace td::scenario;

// Builds one step list per test by joining text: any set-up steps, the steps to the level, then
// the test's own places, waits and expectations. Play brackets the list and hands it to
// PlayScenario, which parses it and runs it in the booted game. Both tests load scene 0 first,
// because the menu steps wait for the game to get from there to the menu. Timing is checked by
// adding up the run lengths in the steps, so changing one wait shifts the checks after it.
const std::string TO_LEVEL_1 = std::string(MENU_TO_FREE_RIDE_IN_LEVEL1) + R"json(
    {"run_frames": 2},
    {"tap": [640, 360], "comment": "steer with the arrows"},
)json";

// Adds only the brackets, so the pieces in steps must join into one comma-separated list: the
// lead-in pieces end with a comma, the last step does not.
ScenarioResult Play(Game& g, const std::string& steps) { return PlayScenario(g, "[" + steps + "]"); }

TEST(CarSystemsScenario, GasStationRefuelsToFullThenItsSpotHidesForThirtySeconds) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  // The preference is set ahead of the menu steps so that the tank already reads 50 in the level.
  // At 5 per second the missing 50 takes 10 s. The waits of 1, 4 and 6.5 s make 11.5 s, so the
  // tank has been full for about 1.5 s when the spot is found hidden. After 25 s more it has been
  // hidden for about 26.5 s, and after the last 5 s for about 31.5 s, just past the thirty.
  ScenarioResult r = Play(g, std::string(R"json(
    {"set_pref": {"key": "gasoline", "float": 50}},)json") + TO_LEVEL_1 + R"json(
    {"expect": {"component": "Gasoline", "property": "gasoline", "equals": 50, "tolerance": 0.1}},
    {"expect": {"active": "GasStation0/Spot", "equals": false}},
    {"place": {"object": "Player", "position": [15, 0, -60], "yaw": 0}, "comment": "at the pump"},
    {"run_seconds": 1},
    {"expect": {"active": "GasStation0/Spot", "equals": true}},
    {"expect": {"component": "Gasoline", "property": "refueling", "equals": true}},
    {"run_seconds": 4},
    {"expect": {"component": "Gasoline", "property": "gasoline", "equals": 70, "tolerance": 5}},
    {"run_seconds": 6.5, "comment": "5 per second: full 10 s after the car reached the pump"},
    {"expect": {"component": "Gasoline", "property": "refueling", "equals": false}},
    {"expect": {"component": "Gasoline", "property": "gasoline", "equals": 100, "tolerance": 0.1}},
    {"expect": {"pref": "gasoline", "float": 100, "tolerance": 0.1}},
    {"expect": {"active": "GasStation0/Spot", "equals": false}},
    {"expect": {"component": "Gasoline", "property": "gasStationPlace", "equals": "Spot"}},
    {"place": {"object": "Player", "position": [2.5, 0, -40], "yaw": 0}, "comment": "drive off"},
    {"run_seconds": 25},
    {"expect": {"active": "GasStation0/Spot", "equals": false}},
    {"run_seconds": 5},
    {"expect": {"active": "GasStation0/Spot", "equals": true}}
  )json");
  ASSERT_TRUE(r.passed) << r.message;
}

TEST(CarSystemsScenario, DrivingThroughASirenSphereGivesTheSirenForItsTime) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.app.LoadSceneNow(0);
  // The sphere is put 15 m ahead of the car in the same lane (z -60 to -45), so holding W drives
  // into it. The pickup falls somewhere in those 4 s, so the check after 50 s comes at most about
  // 54 s into the siren's minute, and the one 10 s later comes after its end.
  ScenarioResult r = Play(g, TO_LEVEL_1 + R"json(
    {"expect": {"active": "CommonCanvas/CarUI/BtnSiren", "equals": false}},
    {"place": {"object": "Player", "position": [2.5, 0, -60], "yaw": 0}},
    {"place": {"object": "SirenSphere", "position": [2.5, 1, -45], "yaw": 0}, "comment": "on the road ahead"},
    {"run_seconds": 1, "comment": "settle on the springs"},
    {"hold_key": "W", "seconds": 4, "comment": "through the sphere"},
    {"expect": {"active": "SirenSphere", "equals": false}},
    {"expect": {"active": "CommonCanvas/CarUI/BtnSiren", "equals": true}},
    {"expect": {"component": "Horn", "property": "clip", "equals": "SirenHorn"}},
    {"press": "CommonCanvas/CarUI/BtnSiren", "comment": "flashing and sounding"},
    {"expect": {"component": "Siren", "property": "Active", "equals": true}},
    {"run_seconds": 50},
    {"expect": {"component": "Siren", "property": "Active", "equals": true}},
    {"run_seconds": 10, "comment": "a sphere gives a minute"},
    {"expect": {"active": "CommonCanvas/CarUI/BtnSiren", "equals": false}},
    {"expect": {"component": "Siren", "property": "Active", "equals": false}},
    {"expect": {"component": "Horn", "property": "clip", "equals": "Horn"}}
  )json");
  ASSERT_TRUE(r.passed) << r.message;
}

}  // namespace
}  // namespace game::test
