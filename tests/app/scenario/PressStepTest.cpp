// SPDX-License-Identifier: MIT
// The press step: a control reached by its object path, clicked as a tap on it would be,
// and a clear refusal for anything the player could not press.

#include <gtest/gtest.h>

#include <functional>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "tests/engine/ui/UiFixture.h"

namespace td::scenario {
namespace {

// A panel with two buttons, Buy and Sell, and a plain label.
struct Shop : test::UiScene {
  // Set by the constructor and pointing into the scene, so that a test can change one control
  // before it runs its steps. Shop does not delete them.
  Button* buy;
  Button* sell;
  GameObject* panel;
  GameObject* label;
  Shop() {
    // The panel comes first because its transform is the parent of the rest. That nesting is what
    // makes paths such as "Canvas/Panel/Buy" resolve.
    panel = Place("Panel", {0, 0, 600, 400});
    buy = MakeButton("Buy", {10, 10, 100, 40}, panel->transform());
    sell = MakeButton("Sell", {200, 10, 100, 40}, panel->transform());
    label = Place("Label", {10, 100, 100, 40}, panel->transform());
  }
  // Takes the whole JSON list, brackets included. A text that does not parse is recorded as a
  // failure and gives an empty result. EXPECT_TRUE with a separate return is needed because
  // GoogleTest's ASSERT macros return without a value, which does not compile in a function that
  // returns a result.
  ScenarioResult Run(const char* text) {
    ScenarioParse p = ParseScenario(text);
    EXPECT_TRUE(p.scenario) << p.error;
    if (!p.scenario) return {};
    return ScenarioRunner(app, 1.0 / 60.0).Run(*p.scenario);
  }
};

TEST(PressStep, ClicksTheButtonAtThePathAndRunsAFrame) {
  Shop shop;
  // Sell is reached by its full path and Buy by its bare name, in the reverse of the order they
  // were made, so the recorded clicks must follow the steps.
  ScenarioResult r = shop.Run(R"([{"press": "Canvas/Panel/Sell"}, {"press": "Buy"}])");
  ASSERT_TRUE(r.passed) << r.message;
  EXPECT_EQ(shop.TakeClicks(), (std::vector<std::string>{"Sell", "Buy"}));
  // Two presses, one frame each.
  EXPECT_EQ(shop.app.GetTime().frameCount, 2u);
}

TEST(PressStep, RefusesWhatThePlayerCouldNotPress) {
  struct Case {
    const char* path;
    std::function<void(Shop&)> arrange;
    const char* message;
  };
  // The rows switch off one thing at a time. Inactive button, inactive panel and disabled
  // component share a message, as do the button's own interactable flag and that of a group above
  // it. A group that blocks no raycasts has its own message, since the button itself is still
  // usable but out of reach of a tap.
  const Case cases[] = {
      {"Canvas/Panel/Rent", [](Shop&) {}, R"(steps[0] (press): no object at "Canvas/Panel/Rent" in scene)"},
      {"Canvas/Panel/Buy", [](Shop& s) { s.buy->gameObject()->SetActive(false); },
       R"(steps[0] (press): cannot press "Canvas/Panel/Buy": it or its control is inactive)"},
      {"Canvas/Panel/Buy", [](Shop& s) { s.panel->SetActive(false); },
       R"(steps[0] (press): cannot press "Canvas/Panel/Buy": it or its control is inactive)"},
      {"Canvas/Panel/Buy", [](Shop& s) { s.buy->SetEnabled(false); },
       R"(steps[0] (press): cannot press "Canvas/Panel/Buy": it or its control is inactive)"},
      {"Canvas/Panel/Buy", [](Shop& s) { s.buy->interactable = false; },
       R"(steps[0] (press): cannot press "Canvas/Panel/Buy": it is not interactable)"},
      {"Canvas/Panel/Buy", [](Shop& s) { s.panel->AddComponent<CanvasGroup>()->interactable = false; },
       R"(steps[0] (press): cannot press "Canvas/Panel/Buy": it is not interactable)"},
      {"Canvas/Panel/Buy", [](Shop& s) { s.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       R"(steps[0] (press): cannot press "Canvas/Panel/Buy": a canvas group above it stops raycasts, so no tap reaches it)"},
      {"Canvas/Panel/Label", [](Shop&) {},
       R"(steps[0] (press): cannot press "Canvas/Panel/Label": it is not a button or other control (nothing on it takes a click))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A new shop for each row, so one row's changes do not leak into the next and the frame count
    // starts at zero.
    Shop shop;
    c.arrange(shop);
    // The run_frames step is there to be skipped: if the runner went on after the refused press,
    // the frame count checked below would be 1.
    std::string text = std::string(R"([{"press": ")") + c.path + R"("}, {"run_frames": 1}])";
    ScenarioResult r = shop.Run(text.c_str());
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.failedStep, 0u);
    // A prefix test, because the first row's message goes on with the scene's name.
    EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
    EXPECT_TRUE(shop.TakeClicks().empty());
    EXPECT_EQ(shop.app.GetTime().frameCount, 0u);  // a refused press runs nothing
  }
}

TEST(PressStep, AfterTheGameHasQuitNothingIsPressed) {
  Shop shop;
  // The button is there and can be pressed, so having quit is the one reason left for the refusal.
  shop.app.Quit();
  ScenarioResult r = shop.Run(R"([{"press": "Canvas/Panel/Buy"}])");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.message, "steps[0] (press): the game has quit; no more frames run");
  EXPECT_TRUE(shop.TakeClicks().empty());
}

}  // namespace
}  // namespace td::scenario
