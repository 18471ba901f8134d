#pragma once
// Plays a scenario text (a JSON list of steps) in a booted game. A text that does not
// parse fails the calling test and gives an empty result.

#include <string_view>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/game/Flow/level/LevelFixture.h"

namespace game::test {

inline td::scenario::ScenarioResult PlayScenario(Game& g, std::string_view text) {
  td::scenario::ScenarioParse p = td::scenario::ParseScenario(text);
  EXPECT_TRUE(p.scenario) << p.error;
  if (!p.scenario) return {};
  return td::scenario::ScenarioRunner(g.app, FRAME).Run(*p.scenario);
}

}  // namespace game::test
