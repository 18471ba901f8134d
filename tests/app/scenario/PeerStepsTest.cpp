// SPDX-License-Identifier: MIT
// The scripted players' steps and the opponent expectation: what the parser reads and
// refuses, and a runner without the game's room support failing with the reason. The
// steps against the game run in the suite scenario tests/app/runner/data/opponents.json.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/Application.h"

namespace td::scenario {
namespace {

using namespace actions;

// Feeds small JSON texts to ParseScenario and checks the three things that can come of them: typed
// steps, an error naming the field at fault, or a scenario that parses but fails when run. The
// first two stop at the parser and need no game. The last runs valid steps on a bare Application.
// A parsed step is a variant inside a variant, so the tests unwrap the action first and then its
// "what".
TEST(PeerSteps, ReadAsTheirParsedForms) {
  ScenarioParse p = ParseScenario(R"([
    {"peer": {"name": "P1", "join": {"car": "car_02", "nickname": "Bob", "tuning_state": "2|PEER1|0|0.5|[False-]"}}},
    {"peer": {"name": "P1", "drive": {"to": [1, 0, 3], "seconds": 2}}},
    {"peer": {"name": "P1", "drive": {"by": [0, 0, 20], "seconds": 4}}},
    {"peer": {"name": "P1", "leave": true}},
    {"expect": {"opponent": "Bob", "component": "Transform", "property": "position.z", "equals": 90, "tolerance": 1}},
    {"expect": {"opponent": "Bob", "exists": false}}
  ])");
  // Stops the test here on a parse error, since the next line dereferences the scenario. The size
  // check after it does the same for the indexing that follows.
  ASSERT_TRUE(p.scenario) << p.error;
  const auto& steps = p.scenario->steps;
  ASSERT_EQ(steps.size(), 6u);
  // std::get throws when the variant holds another type, so a step read as the wrong kind fails
  // here before its fields are compared.
  const auto& join = std::get<PeerJoin>(std::get<Peer>(steps[0].action).what);
  EXPECT_EQ(join.car, "car_02");
  EXPECT_EQ(join.nickname, "Bob");
  EXPECT_EQ(join.tuningState, "2|PEER1|0|0.5|[False-]");
  // "to" and "by" end up in the same PeerDrive type, and the relative flag alone tells them apart:
  // "to" gives a place in the world, "by" a distance from where the peer is.
  const auto& to = std::get<PeerDrive>(std::get<Peer>(steps[1].action).what);
  EXPECT_FALSE(to.relative);
  EXPECT_EQ(to.target, Vector3(1, 0, 3));
  const auto& by = std::get<PeerDrive>(std::get<Peer>(steps[2].action).what);
  EXPECT_TRUE(by.relative);
  EXPECT_DOUBLE_EQ(by.seconds, 4);
  EXPECT_TRUE(std::holds_alternative<PeerLeave>(std::get<Peer>(steps[3].action).what));
  const auto& seen = std::get<ExpectOpponent>(std::get<Expect>(steps[4].action).what);
  EXPECT_EQ(seen.nickname, "Bob");
  EXPECT_EQ(seen.component, "Transform");
  EXPECT_DOUBLE_EQ(seen.tolerance, 1);
  // The property form names no "exists", and the field then tests as false. The step after it
  // writes false itself, and must keep that value.
  EXPECT_FALSE(seen.exists);
  EXPECT_EQ(std::get<ExpectOpponent>(std::get<Expect>(steps[5].action).what).exists, false);
  // The summary is made from the parsed values, with whole numbers printed without decimals.
  EXPECT_EQ(steps[2].summary, "peer P1 drives by 0, 0, 20");
}

TEST(PeerSteps, MalformedOnesNameThePositionOfTheFault) {
  // A row holds a text with one fault and a part of the error it must give. Some rows give just
  // the field's path, leaving the wording after it free. In the third row the empty "drive" would
  // be faulty too, but the clash with "leave" is what gets reported.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"([{"peer": {"join": {"car": "c", "nickname": "n"}}}])", R"(steps[0].peer: missing field "name")"},
      {R"([{"peer": {"name": "P1"}}])", R"(steps[0].peer: expected exactly one of "join", "drive" or "leave")"},
      {R"([{"peer": {"name": "P1", "leave": true, "drive": {}}}])", "steps[0].peer: expected exactly one of"},
      {R"([{"peer": {"name": "P1", "join": {"nickname": "n"}}}])", R"(steps[0].peer.join: missing field "car")"},
      {R"([{"peer": {"name": "P1", "join": {"car": "c", "nickname": "n", "tuning_state": 3}}}])",
       "steps[0].peer.join.tuning_state: expected a string, found a number"},
      {R"([{"peer": {"name": "P1", "drive": {"to": [1, 2], "seconds": 1}}}])",
       "steps[0].peer.drive.to: expected [x, y, z] in metres"},
      {R"([{"peer": {"name": "P1", "drive": {"by": [1, "up", 3], "seconds": 1}}}])",
       "steps[0].peer.drive.by[1]: expected a number, found a string"},
      {R"([{"peer": {"name": "P1", "drive": {"to": [0, 0, 0], "by": [0, 0, 1], "seconds": 1}}}])",
       R"(steps[0].peer.drive: expected exactly one of "to" or "by")"},
      {R"([{"peer": {"name": "P1", "drive": {"by": [0, 0, 1]}}}])", R"(steps[0].peer.drive: missing field "seconds")"},
      {R"([{"peer": {"name": "P1", "drive": {"by": [0, 0, 1], "seconds": -1}}}])", "steps[0].peer.drive.seconds:"},
      {R"([{"peer": {"name": "P1", "leave": false}}])", "steps[0].peer.leave: expected true"},
      {R"([{"expect": {"opponent": "Bob", "property": "p", "equals": 1}}])", R"(steps[0].expect: missing field "component")"},
      {R"([{"expect": {"opponent": "Bob", "component": "C", "property": "p"}}])", R"(steps[0].expect: missing field "equals")"},
      {R"([{"expect": {"opponent": "Bob", "exists": false, "component": "C"}}])", R"(steps[0].expect: "exists" stands alone)"},
      {R"([{"expect": {"opponent": "Bob", "exists": "no"}}])", "steps[0].expect.exists: expected true or false, found a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScenarioParse p = ParseScenario(c.text);
    EXPECT_FALSE(p.scenario);
    // Searches for the text anywhere in the error, so the parser may put more around it.
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
}

TEST(PeerSteps, WithoutTheGamesRoomSupportTheyFailWithTheReason) {
  Application app;
  // Both texts are well formed, so the parser accepts them and the refusal has to come from the
  // runner. The second matters most: with no room there is no Bob either, and "exists": false
  // could pass for the wrong reason if the runner did not fail first.
  for (const char* text : {R"([{"peer": {"name": "P1", "join": {"car": "car_02", "nickname": "Bob"}}}])",
                           R"([{"expect": {"opponent": "Bob", "exists": false}}])"}) {
    SCOPED_TRACE(text);
    ScenarioParse p = ParseScenario(text);
    ASSERT_TRUE(p.scenario) << p.error;
    ScenarioResult r = ScenarioRunner(app, 1.0 / 60.0).Run(*p.scenario);
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.message.find("need the game's room support"), std::string::npos) << r.message;
  }
}

}  // namespace
}  // namespace td::scenario
