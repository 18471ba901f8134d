// SPDX-License-Identifier: MIT
// The self-running popup and messages: timings in game time, held by a 1e-9 pause.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/UI/Messages.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/UIRegistration.h"

namespace game {
namespace {

// Runs the timed popup and the rising and growing messages through their whole lives and checks
// alpha, position and scale on the way. Each is set up on an inactive object and begins when that
// object is activated, after which only stepped frames move it on. The popup ends by switching its
// object off and can be shown again, while the messages destroy theirs, so those tests watch them
// through td::Ref instead of a bare pointer.
constexpr double FRAME = 1.0 / 60;

// Gives each test an Application with the UI types registered and one canvas as parent for its
// popups and labels.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    RegisterUI(app);
    canvas = ScreenKit(app).Canvas();
  }
  void Run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s is 30 frames, even if the
    // division comes out slightly below 30.
    for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5); i < n; ++i) app.Step(FRAME);
  }
  td::Text* Message() {
    td::Text* text = ScreenKit(app).Label(canvas, "Message", {100, 100, 200, 50}, "+100");
    // Returned inactive, so a test can add the message component and set its fields before
    // anything starts to run.
    text->gameObject()->SetActive(false);
    return text;
  }

  td::Application app;
  td::GameObject* canvas = nullptr;
};

TEST_F(Messages, PopupFadesInHoldsFadesOutAndSwitchesOff) {
  td::GameObject* p = ScreenKit(app).Panel(canvas, "Popup", {0, 0, 100, 100}, td::Color::White());
  p->SetActive(false);
  auto* group = p->AddComponent<td::CanvasGroup>();
  auto* popup = p->AddComponent<TimedPopup>();
  popup->durationSeconds = 3;
  for (int round = 0; round < 2; ++round) {
    // A value the cycle doesn't start from, so a reset on enabling would show in the next check.
    group->SetAlpha(0.4f);
    p->SetActive(true);
    EXPECT_EQ(group->GetAlpha(), 0.4f) << "the alpha is not reset";
    app.Step(FRAME);  // the frame's wait ends: the fade starts one step above 0
    EXPECT_NEAR(group->GetAlpha(), 0.02f, 1e-6f);
    Run(0.5);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.05f);
    Run(0.6);
    EXPECT_EQ(group->GetAlpha(), 1.0f);
    // The first round is broken off while the popup is held. The second then has to pass the same
    // checks from the start, which it couldn't if the old cycle carried on.
    if (round == 0) {
      Run(1);
      p->SetActive(false);  // stops the cycle midway; enabling again starts over
      continue;
    }
    // By now about 4.0 s have passed: roughly 1 s of fading in and just under 3 s of holding. The
    // next 0.6 s catch the fade out halfway, and the 0.6 s after that take it past the end at
    // about 5 s.
    Run(2.9);
    EXPECT_EQ(group->GetAlpha(), 1.0f) << "held";
    Run(0.6);
    EXPECT_LT(group->GetAlpha(), 1.0f);
    EXPECT_TRUE(p->IsActiveSelf());
    Run(0.6);
    EXPECT_FALSE(p->IsActiveSelf());
    EXPECT_EQ(group->GetAlpha(), 0.0f);
  }
}

TEST_F(Messages, PopupWithTheDefaultsIsShownForAboutSixtyTwoSeconds) {
  td::GameObject* p = ScreenKit(app).Panel(canvas, "Popup", {0, 0, 100, 100}, td::Color::White());
  p->SetActive(false);
  p->AddComponent<td::CanvasGroup>();
  p->AddComponent<TimedPopup>();
  p->SetActive(true);
  // With about 1 s of fade on each side, still shown at 61.8 s and gone at 62.2 s means a default
  // hold of about 60 s.
  Run(61.8);
  EXPECT_TRUE(p->IsActiveSelf());
  Run(0.4);
  EXPECT_FALSE(p->IsActiveSelf());
}

TEST_F(Messages, FloatingMessageRisesFadesWithinASecondAndGoes) {
  td::Text* text = Message();
  td::GameObject* go = text->gameObject();
  go->AddComponent<FloatingMessages>();
  go->SetActive(true);
  // Taken while the object lives. The raw pointers go and text dangle once the message has
  // destroyed itself, so the end may only be checked through the ref.
  td::Ref<td::GameObject> ref(go);
  app.Step(FRAME);
  EXPECT_EQ(go->transform()->GetLocalPosition().x, 0.0f);
  Run(0.5);
  EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
  Run(0.6);
  EXPECT_EQ(text->color.a, 0.0f);
  // This reaches about 1.97 s. At some 100 units a second the message has risen to about 195, and
  // it goes at 2 s, although it has been fully transparent since about 1 s.
  Run(0.85);
  ASSERT_TRUE(td::Alive(ref));
  EXPECT_NEAR(go->transform()->GetLocalPosition().y, 195, 3.0f);
  Run(0.1);
  EXPECT_FALSE(td::Alive(ref));
}

TEST_F(Messages, KitFloatingMessageRisesFromItsPlaceAndLeavesNothingBehind) {
  td::Text* text = ScreenKit(app).FloatingMessage(canvas, {300, 200, 200, 50}, "+100");
  // The kit puts the message under a holder of its own, and that parent has to disappear along
  // with the message.
  td::Ref<td::GameObject> holder(text->transform()->GetParent()->gameObject());
  td::Ref<td::GameObject> message(text->gameObject());
  // Counted with the holder already on the canvas, so a complete clean-up leaves exactly one child
  // fewer.
  const size_t before = canvas->transform()->Children().size();
  Run(1);
  ASSERT_TRUE(td::Alive(message));
  EXPECT_NEAR(text->transform()->GetLocalPosition().y, 100, 2.0f) << "from the holder's place";
  Run(1.05);
  EXPECT_FALSE(td::Alive(message));
  EXPECT_FALSE(td::Alive(holder));
  // One more frame before counting, so that the holder's removal has reached the canvas's list of
  // children.
  app.Step(FRAME);
  EXPECT_EQ(canvas->transform()->Children().size(), before - 1);
}

TEST_F(Messages, ExpandingMessageGrowsInItsColourAndGoes) {
  td::Text* text = Message();
  td::GameObject* go = text->gameObject();
  auto* m = go->AddComponent<ExpandingMessages>();
  m->speed = 1;
  m->color = td::Color(1, 0, 0, 1);
  go->SetActive(true);
  td::Ref<td::GameObject> ref(go);
  Run(1);
  EXPECT_NEAR(go->transform()->GetLocalScale().y, 2.0f, 0.03f);
  EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
  // The message's own red is used for the text, so green stays at 0 while only the alpha fades.
  EXPECT_EQ(text->color.g, 0.0f);
  Run(1);
  ASSERT_TRUE(td::Alive(ref));
  EXPECT_NEAR(go->transform()->GetLocalScale().z, 3.0f, 1e-3f) << "from 1, by 1 a second, for 2 s";
  EXPECT_NEAR(text->color.a, 0.0f, 1e-3f);
  Run(0.05);
  EXPECT_FALSE(td::Alive(ref));
}

TEST_F(Messages, PauseHoldsThePopupAndTheMessages) {
  td::GameObject* p = ScreenKit(app).Panel(canvas, "Popup", {0, 0, 100, 100}, td::Color::White());
  p->SetActive(false);
  auto* group = p->AddComponent<td::CanvasGroup>();
  p->AddComponent<TimedPopup>()->durationSeconds = 1;
  td::Text* text = Message();
  text->gameObject()->AddComponent<FloatingMessages>();
  td::Ref<td::GameObject> message(text->gameObject());
  td::Text* grown = Message();
  grown->gameObject()->AddComponent<ExpandingMessages>();
  td::Ref<td::GameObject> expanding(grown->gameObject());
  p->SetActive(true);
  text->gameObject()->SetActive(true);
  grown->gameObject()->SetActive(true);
  // Stops halfway through the fades, where a pause that failed to hold would change each of the
  // recorded values.
  Run(0.5);
  const float alpha = group->GetAlpha();
  const float y = text->transform()->GetLocalPosition().y;
  const float scale = grown->transform()->GetLocalScale().x;
  const float fading = grown->color.a;
  app.GetTime().timeScale = 1e-9f;
  // Ten seconds of frames would be enough to finish the popup's cycle of about 3 s and the
  // floating message's 2 s. At this scale they amount to about 1e-8 s of game time.
  Run(10);
  EXPECT_EQ(group->GetAlpha(), alpha);
  EXPECT_TRUE(p->IsActiveSelf());
  ASSERT_TRUE(td::Alive(message));
  EXPECT_NEAR(text->transform()->GetLocalPosition().y, y, 1e-3f);
  ASSERT_TRUE(td::Alive(expanding));
  EXPECT_NEAR(grown->transform()->GetLocalScale().x, scale, 1e-3f);
  EXPECT_NEAR(grown->color.a, fading, 1e-5f);
}

}  // namespace
}  // namespace game
