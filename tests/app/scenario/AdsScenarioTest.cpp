// SPDX-License-Identifier: MIT
// Ads and sharing as a player meets them, by scenario: the refuel button's video through
// the ad networks, and the pause panel's share button.

#include <chrono>
#include <thread>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "game/Car/Gasoline.h"
#include "tests/app/scenario/PlayScenario.h"
#include "tests/game/Level/LevelContent.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using namespace td::scenario;

// From the first scene through the menu (whose shower makes the ads manager) into the
// first town, with the car's tank at 30.
constexpr const char* TO_LEVEL = R"json(
    {"set_pref": {"key": "gasoline", "float": 30}},
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"press": "Canvas/MenuPanel/BtnFreeRide"},
    {"until_scene": "Level1", "timeout_seconds": 10},
    {"run_seconds": 1},
)json";

ScenarioResult RunInLevel(Game& g, const std::string& steps) {
  return PlayScenario(g, "[" + std::string(TO_LEVEL) + steps + "]");
}

TEST(AdsScenario, RefuelVideoFillsTheTankOrTheNoVideoDialogShows) {
  struct Case {
    const char* networks;
    bool refuelled;
  };
  const Case cases[] = {
      {R"({"ad_network": {"name": "UnityAds", "ready": true, "next_result": "Finished"}},)", true},
      {R"({"ad_network": {"name": "UnityAds", "ready": false}},
          {"ad_network": {"name": "AdColony", "ready": false, "next_result": "Failed"}},
          {"ad_network": {"name": "Chartboost", "ready": false, "next_result": "Failed"}},)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refuelled);
    OneShotHttpServer server("204 No Content");
    ContentCopy content(server.Url());
    Game g(nullptr, content.Dir());
    g.app.LoadSceneNow(0);
    std::string dialog = c.refuelled ? "false" : "true";
    ScenarioResult r = RunInLevel(g, std::string(c.networks) + R"json(
      {"press": "CommonCanvas/CarUI/BtnRefuel"},
      {"run_seconds": 2}
    )json");
    ASSERT_TRUE(r.passed) << r.message;
    // Without a video the level asks the connection check, a real request to the local
    // server: frames run far faster than it answers, so wait for it in real time.
    if (!c.refuelled) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!g.app.FindObjectByName("NoVideoDialog", false) && std::chrono::steady_clock::now() < deadline) {
        g.app.Step(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ScenarioParse check = ParseScenario(R"json([
      {"expect": {"active": "CommonCanvas/NoVideoDialog", "equals": )json" + dialog + R"json(}},
      {"expect": {"component": "Gasoline", "property": "gasoline", "equals": )json" +
                                        (c.refuelled ? "50" : "30") + R"json(, "tolerance": 0.5}}
    ])json");
    ASSERT_TRUE(check.scenario) << check.error;
    r = ScenarioRunner(g.app, FRAME).Run(*check.scenario);
    EXPECT_TRUE(r.passed) << r.message;
  }
}

TEST(AdsScenario, PauseShareSendsTheScreenshotWithTheStoreLink) {
  Game g;
  g.app.LoadSceneNow(0);
  ScenarioResult r = RunInLevel(g, R"json(
    {"press": "CommonCanvas/CarUI/BtnPause"},
    {"press": "CommonCanvas/PausePanel/BtnShare"},
    {"run_frames": 1},
    {"expect": {"shared": {"text_contains": "Driving around town in towndrive\nhttps://"}}},
    {"expect": {"log_contains": "ShareSheet: shared"}}
  )json");
  EXPECT_TRUE(r.passed) << r.message;
  ScenarioParse bad = ParseScenario(R"([{"ad_network": {"name": "Nope"}}])");
  EXPECT_FALSE(bad.scenario);
  EXPECT_NE(bad.error.find("steps[0].ad_network.name: expected \"UnityAds\""), std::string::npos) << bad.error;
  bad = ParseScenario(R"([{"ad_network": {"name": "AdColony", "next_result": "Maybe"}}])");
  EXPECT_NE(bad.error.find("steps[0].ad_network.next_result"), std::string::npos) << bad.error;
  bad = ParseScenario(R"([{"expect": {"shared": {"text": "x"}}}])");
  EXPECT_FALSE(bad.scenario);
}

}  // namespace
}  // namespace game::test
