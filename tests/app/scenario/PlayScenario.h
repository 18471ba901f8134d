// SPDX-License-Identifier: MIT
#pragma once
// Plays a scenario text (a JSON list of steps) in a booted game. A text that does not
// parse fails the calling test and gives an empty result.

#include <string_view>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {

// The steps from the first scene through the menu to a free ride in Level1 at the default
// start point; a list of steps that goes on after them (it ends with a comma).
inline constexpr const char* MENU_TO_FREE_RIDE_IN_LEVEL1 = R"json(
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"tap": [640, 530], "comment": "Play"},
    {"until_scene": "SelectLevel", "timeout_seconds": 5},
    {"run_frames": 1},
    {"tap": [300, 570], "comment": "Free ride"},
    {"tap": [465, 260], "comment": "Level1"},
    {"until_scene": "Level1", "timeout_seconds": 10},)json";

inline td::scenario::ScenarioResult PlayScenario(Game& g, std::string_view text) {
  td::scenario::ScenarioParse p = td::scenario::ParseScenario(text);
  EXPECT_TRUE(p.scenario) << p.error;
  if (!p.scenario) return {};
  return td::scenario::ScenarioRunner(g.app, FRAME).Run(*p.scenario);
}

}  // namespace game::test
