// SPDX-License-Identifier: MIT
// The towns' day cycle and music as a player meets them, by scenario: from the menu's free
// ride into the first town, the sun turns from noon at 3 degrees a second and the street
// lights come on at dusk and go off again after the night; the menu's music plays on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "game/Boot/Boot.h"
#include "platform/share/Browser.h"

namespace game {
namespace {

using namespace td::scenario;

TEST(TownDayCycle, SunTurnsAndStreetLightsFollowTheDayInTheFirstTown) {
  td::ApplicationOptions options;
  td::Application app(options);
  app.GetService<td::share::Browser>().SetOpener(std::make_unique<td::share::RecordingUrlOpener>());
  Boot(app);
  app.GetClock().SetTicks(*td::ParseIso8601("2026-01-01T00:00:00Z"));
  app.LoadSceneNow(0);

  ScenarioParse p = ParseScenario(R"([
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"expect": {"component": "StaticSoundManager", "property": "clip", "equals": "TownTheme"}},
    {"press": "Canvas/MenuPanel/BtnFreeRide"},
    {"until_scene": "Level1", "timeout_seconds": 5},
    {"run_frames": 1, "comment": "the level starts: noon"},
    {"expect": {"component": "EnvironmentController", "property": "SunAngle", "equals": 90, "tolerance": 0.1}},
    {"expect": {"component": "Light", "object": "StreetLight0", "property": "enabled", "equals": false}},
    {"run_seconds": 10},
    {"expect": {"component": "EnvironmentController", "property": "SunAngle", "equals": 60, "tolerance": 0.2}},
    {"run_seconds": 18, "comment": "28 s: below 9 degrees, dusk"},
    {"expect": {"component": "EnvironmentController", "property": "IsLightsEnabled", "equals": true}},
    {"expect": {"component": "Light", "object": "StreetLight0", "property": "enabled", "equals": true}},
    {"expect": {"component": "Light", "object": "StreetLight3", "property": "enabled", "equals": true}},
    {"run_seconds": 42, "comment": "70 s: the sun is up again"},
    {"expect": {"component": "Light", "object": "StreetLight0", "property": "enabled", "equals": false}},
    {"expect": {"component": "StaticSoundManager", "property": "IsPlaying", "equals": true}},
    {"expect": {"component": "StaticSoundManager", "property": "clip", "equals": "TownTheme"}}
  ])");
  ASSERT_TRUE(p.scenario) << p.error;
  ScenarioResult r = ScenarioRunner(app, 1.0 / 60.0).Run(*p.scenario);
  EXPECT_TRUE(r.passed) << r.message;
}

}  // namespace
}  // namespace game
