// SPDX-License-Identifier: MIT
// Panels that show, hide, fade, slide and pulse, and the pictures and control relays, on
// the engine's fixed frame and physics step; a 1e-9 time scale holds them.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/UI/ControlRelays.h"
#include "game/UI/PanelFades.h"
#include "game/UI/PanelMotion.h"
#include "game/UI/Pictures.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/UIRegistration.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

// Shows, hides and moves panels through their components and reads the alpha, position, scale or
// sprite that results, then does the same for the button and input field relays. Most components
// take up their settings on being enabled, so a test usually makes an inactive panel, sets the
// fields and then activates it. Fades and delays advance with stepped frames, so each check
// depends on how many frames ran before it.
constexpr double FRAME = 1.0 / 60;

// Makes a tiny sprite that tests can tell apart by its name.
std::shared_ptr<td::Sprite> Picture(const char* name) {
  auto sprite = td::Sprite::FromTexture(std::make_shared<td::Texture2D>(2, 2));
  sprite->name = name;
  return sprite;
}

// Holds the Application, the canvas and the CanvasGroup of the panel made last. Each call of Panel
// overwrites group, so a test that makes several panels must use it before the next call or keep
// its own copy.
class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    RegisterUI(app);
    canvas = ScreenKit(app).Canvas();
  }
  td::GameObject* Panel(bool active = true) {
    td::GameObject* p = ScreenKit(app).Panel(canvas, "Panel", {0, 0, 100, 100}, td::Color::White());
    group = p->AddComponent<td::CanvasGroup>();
    // Set last, so with active = false the panel is already off when a test adds its own
    // component.
    p->SetActive(active);
    return p;
  }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5); i < n; ++i) app.Step(FRAME);
  }
  // Frames can still be stepped after this: real time goes on while game time all but stands
  // still. Tests that need more than one round must set timeScale back to 1 themselves.
  void Pause() { app.GetTime().timeScale = 1e-9f; }

  td::Application app;
  td::GameObject* canvas = nullptr;
  td::CanvasGroup* group = nullptr;
};

TEST_F(Panels, GroupFadesInByFixedStepsToExactlyOneAndOutToInactive) {
  // Frames as long as the physics step, so each of the fade's waits ends in the next frame:
  // one frame's wait, then 0.1 s in 0.02 s steps; the timer passes 0.1 only at the sixth.
  const double step = app.GetTime().fixedDeltaTime;
  // The first 0 is the frame that is only waited out. Each 0.02 s step of a 0.1 s fade then adds
  // 0.2, and the last 1 is the sixth step, where the timer has passed the end.
  const float in[] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1};
  td::GameObject* p = Panel(false);
  auto* g = p->AddComponent<GUIGroup>();
  // Half alpha shows that a fading Show starts from 0 and not from the value it finds.
  group->SetAlpha(0.5f);
  g->Show();
  EXPECT_TRUE(p->IsActiveSelf());
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  for (size_t i = 0; i < std::size(in); ++i) {
    app.Step(step);
    EXPECT_NEAR(group->GetAlpha(), in[i], 1e-6f) << "frame " << i;
  }
  EXPECT_EQ(group->GetAlpha(), 1.0f);
  g->Hide();
  for (size_t i = 0; i < std::size(in); ++i) {
    EXPECT_TRUE(p->IsActiveSelf()) << "still fading out at frame " << i;
    app.Step(step);
    // The fade out mirrors the fade in, so the same table serves as 1 - in[i].
    EXPECT_NEAR(group->GetAlpha(), 1 - in[i], 1e-6f) << "frame " << i;
  }
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  app.Step(step);  // a frame after the fade's end
  EXPECT_FALSE(p->IsActiveSelf());
  // At 60 frames a second each 0.02 s wait takes two frames: the same fade reaches 1 in its
  // 13th frame (and a hide is over a frame later).
  g->Show();
  // One waiting frame and six waits of two frames make 13. The fifth wait ends in frame 11 with
  // the alpha a rounding error short of 1, so the strict comparison still holds in frame 12.
  Run(12.0 / 60);
  EXPECT_LT(group->GetAlpha(), 1.0f);
  app.Step(FRAME);
  EXPECT_EQ(group->GetAlpha(), 1.0f);
}

TEST_F(Panels, GroupWithoutFadeOrOnAnInactivePanelActsAtOnce) {
  td::GameObject* p = Panel(false);
  auto* g = p->AddComponent<GUIGroup>();
  group->SetAlpha(0.3f);
  g->Hide();  // inactive: no fade
  EXPECT_FALSE(p->IsActiveSelf());
  EXPECT_EQ(group->GetAlpha(), 0.3f);
  g->fade = false;
  g->Show();
  EXPECT_TRUE(g->IsShown());
  // Much longer than a fade takes, so one that had been started by mistake would have changed the
  // alpha by now.
  Run(0.5);
  EXPECT_EQ(group->GetAlpha(), 0.3f) << "showing without a fade leaves the alpha";
  g->SetVisible(false);
  EXPECT_FALSE(g->IsShown());
}

// A fade routine asked for 5 s lasts fadeDuration.
class ProbeGroup : public GUIGroup {
  TD_TYPE(ProbeGroup, GUIGroup)
 public:
  static void Register(td::TypeBuilder<ProbeGroup>&) {}
  // Starts the inherited fade with a length of the test's choosing and notes its end in the
  // callback, which captures this, so the component has to outlive the routine.
  void FadeFor(float seconds) { StartRoutine(Fade(seconds, 0, 1, [this] { ended = true; })); }
  bool ended = false;
};

TEST_F(Panels, FadeLastsFadeDurationWhateverItIsAsked) {
  auto* g = Panel()->AddComponent<ProbeGroup>();
  g->FadeFor(5);
  // At 60 frames a second the usual fade is over in about 13 frames, or 0.22 s. A quarter of a
  // second is therefore enough for it and far too little for the 5 s asked for.
  Run(0.25);
  EXPECT_TRUE(g->ended);
  EXPECT_EQ(group->GetAlpha(), 1.0f);
}

TEST_F(Panels, DelayedShowOfAHiddenPanelComesAfterTheDelay) {
  td::GameObject* p = Panel(false);
  auto* g = p->AddComponent<GUIGroup>();
  // The object is inactive while this delay runs, so the wait has to go on without the panel being
  // active.
  g->Show(0.5f);
  Run(0.4);
  EXPECT_FALSE(p->IsActiveSelf());
  Run(0.2);
  EXPECT_TRUE(p->IsActiveSelf());
  g->Hide(0.3f);
  Run(0.2);
  EXPECT_TRUE(p->IsActiveSelf());
  // Now 0.6 s after Hide, which covers the 0.3 s delay and the fade of about 0.23 s behind it. The
  // panel is switched off only when both are over.
  Run(0.4);
  EXPECT_FALSE(p->IsActiveSelf());
}

TEST_F(Panels, RealTimeGroupFadesWhilePausedAndAPlainOneHolds) {
  for (bool realTime : {false, true}) {
    td::GameObject* p = Panel(false);
    auto* g = p->AddComponent<GUIGroup>();
    g->realTime = realTime;
    Pause();
    g->Show();
    // Long enough in real time for a whole fade, so the alpha reaches 1 with realTime and stays at
    // the starting 0 without it.
    Run(0.3);
    EXPECT_EQ(group->GetAlpha(), realTime ? 1.0f : 0.0f) << realTime;
    g->Hide(0.1f);  // a delay in game time holds either way
    Run(0.5);
    EXPECT_TRUE(g->IsShown()) << realTime;
    // The Application is shared by both rounds, so the clock is set running and the panel
    // destroyed before the next one is made.
    app.GetTime().timeScale = 1;
    app.Destroy(p);
    app.Step(FRAME);
  }
}

TEST_F(Panels, FaderFadesEachWayAfterItsDelayAndRestartsOnEnable) {
  for (auto type : {CanvasGroupFader::FadeType::FADE_IN, CanvasGroupFader::FadeType::FADE_OUT}) {
    const bool in = type == CanvasGroupFader::FadeType::FADE_IN;
    td::GameObject* p = Panel(false);
    auto* f = p->AddComponent<CanvasGroupFader>();
    f->type = type;
    f->delayTime = 0.5f;
    for (int round = 0; round < 2; ++round) {
      p->SetActive(true);
      // value starts at 0 in both directions; what differs is the alpha, which starts at 0 for a
      // fade in and at 1 for a fade out.
      EXPECT_EQ(f->value, 0.0f);
      EXPECT_EQ(group->GetAlpha(), in ? 0.0f : 1.0f);
      Run(0.45);
      EXPECT_EQ(f->value, 0.0f) << "waiting out the delay";
      // Now at 1.05 s, so 0.55 s into a fade of about 1 s after the 0.5 s delay. The tolerance of
      // 0.06 takes in those extra 0.05 s, and at 1.65 s the fade is complete.
      Run(0.6);
      EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.06f);
      Run(0.6);
      EXPECT_EQ(group->GetAlpha(), in ? 1.0f : 0.0f);
      p->SetActive(false);
    }
    p->SetActive(true);
    Pause();
    // Two seconds would be enough for delay and fade together, so an alpha still at its start
    // shows that neither of them moved.
    Run(2);
    EXPECT_EQ(group->GetAlpha(), in ? 0.0f : 1.0f) << "the pause holds the delay";
    app.GetTime().timeScale = 1;
    app.Destroy(p);
    app.Step(FRAME);
  }
}

TEST_F(Panels, ShowerEasesFromStartToEndAndRestartsOnEnable) {
  td::GameObject* p = Panel(false);
  auto* s = p->AddComponent<CanvasGroupShower>();
  s->startValue = 0.2f;
  s->endValue = 0.8f;
  s->durationTime = 0.5f;
  for (int round = 0; round < 2; ++round) {
    p->SetActive(true);
    EXPECT_EQ(group->GetAlpha(), 0.2f);
    app.Step(FRAME);
    const float early = group->GetAlpha();
    EXPECT_GT(early, 0.2f);
    // About 0.52 s have passed, more than durationTime, and the alpha is still below 0.8: the end
    // value is approached gradually, not reached at that moment. The 4 s further on bring it
    // within 0.001.
    Run(0.5);
    EXPECT_GT(group->GetAlpha(), early);
    EXPECT_LT(group->GetAlpha(), 0.8f);
    Run(4);
    EXPECT_NEAR(group->GetAlpha(), 0.8f, 1e-3f);
    p->SetActive(false);
    // Disabling already puts the start value back, so the panel doesn't flash its old alpha when
    // it is next shown.
    EXPECT_EQ(group->GetAlpha(), 0.2f);
  }
}

TEST_F(Panels, TranslatingPanelSlidesInAtItsSpeedAndHidesAfterTheDelay) {
  td::GameObject* p = Panel(false);
  auto* t = p->AddComponent<TranslatingPanel>();
  t->movingImmediatly = true;
  t->delayBeforeHide = 1;
  p->SetActive(true);
  EXPECT_TRUE(t->isMoving);
  // The panel travels 60 units at about 100 a second, so it is halfway, at 30, after 0.3 s and has
  // arrived by 0.65 s.
  Run(0.3);
  EXPECT_NEAR(p->transform()->GetLocalPosition().y, 30, 2.0f);
  Run(0.35);
  EXPECT_FALSE(t->isMoving);
  EXPECT_EQ(p->transform()->GetLocalPosition().y, 0.0f);
  // false asks for the hide, which first waits the 1 s of delayBeforeHide. isMoving stays false
  // during that wait, so it doesn't tell whether a hide is pending.
  t->Show(false);
  Pause();
  Run(2);
  EXPECT_FALSE(t->isMoving) << "the pause holds the hide delay";
  app.GetTime().timeScale = 1;
  Run(1.05);
  EXPECT_TRUE(t->isMoving);
  Run(0.7);
  EXPECT_FALSE(t->isMoving);
  EXPECT_EQ(p->transform()->GetLocalPosition().y, 60.0f);
  // Hidden here means moved away to y = 60. The object itself stays active, so IsActiveSelf can't
  // be used to tell whether this panel is shown.
  EXPECT_TRUE(p->IsActiveSelf());
}

TEST_F(Panels, ScalePulseGoesOutAndBackAndPauses) {
  td::GameObject* p = Panel();
  auto* s = p->AddComponent<GuiDoScale>();
  // The vector is added to the panel's scale and isn't a target: from 1 the pulse goes to 1.5 in
  // one second and returns to 1 in the next.
  s->scale = td::Vector3(0.5f, 0.5f, 0);
  Run(1);
  EXPECT_NEAR(p->transform()->GetLocalScale().x, 1.5f, 0.03f);
  Run(1);
  EXPECT_NEAR(p->transform()->GetLocalScale().x, 1.0f, 0.03f);
  // Halfway out again, so a pause that snapped to either end or let the pulse run on would change
  // the held value or leave a tween playing.
  Run(0.5);
  s->Pause();
  const float held = p->transform()->GetLocalScale().x;
  Run(1);
  EXPECT_EQ(p->transform()->GetLocalScale().x, held);
  EXPECT_FALSE(td::tween::Tweens::Of(app).IsPlaying(*p));
}

TEST_F(Panels, PauseHoldsTheShowerAndTheScalePulse) {
  td::GameObject* p = Panel(false);
  auto* shower = p->AddComponent<CanvasGroupShower>();
  p->AddComponent<GuiDoScale>()->scale = td::Vector3(0.5f, 0.5f, 0);
  p->SetActive(true);
  Run(0.3);
  const float alpha = group->GetAlpha();
  const float scale = p->transform()->GetLocalScale().x;
  // Both must have left their starting values first, or the checks after the pause would pass even
  // if nothing had ever begun.
  EXPECT_GT(alpha, shower->startValue);
  EXPECT_GT(scale, 1.0f);
  Pause();
  Run(2);
  EXPECT_NEAR(group->GetAlpha(), alpha, 1e-5f);
  EXPECT_NEAR(p->transform()->GetLocalScale().x, scale, 1e-5f);
}

TEST_F(Panels, BringToTopDrawsAboveItsSiblings) {
  td::GameObject* first = Panel();
  Panel();
  first->SetActive(false);
  first->AddComponent<BringToTop>();
  first->SetActive(true);
  // The two panels are at 0 and 1 on the canvas, and the higher index is drawn later, so the first
  // one has moved behind its sibling in the order and lies on top.
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);
}

TEST_F(Panels, ImageListStepsAndReportsTheEndEveryTimeAfter) {
  td::GameObject* p = Panel(false);
  auto* image = p->GetComponent<td::Image>();  // the panel's own
  auto* list = p->AddComponent<ImageList>();
  list->spriteList = {Picture("a"), Picture("b")};
  int ends = 0;
  list->onEnd.AddListener([&] { ++ends; });
  p->SetActive(true);
  EXPECT_EQ(image->sprite->name, "a");
  list->Next();
  EXPECT_EQ(image->sprite->name, "b");
  EXPECT_EQ(ends, 0);
  // The list already shows its last picture, so this call and the next each report the end and
  // leave the sprite alone. It doesn't wrap round to the start.
  list->Next();
  list->Next();
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(image->sprite->name, "b");
  p->SetActive(false);
  p->SetActive(true);
  EXPECT_EQ(list->index, 0);
  EXPECT_EQ(image->sprite->name, "a");
}

TEST_F(Panels, RandomImagePicksFromItsListAndLeavesTheImageWithoutOne) {
  td::GameObject* p = Panel(false);
  auto* image = p->GetComponent<td::Image>();
  auto keep = Picture("kept");
  image->sprite = keep;
  auto* random = p->AddComponent<RandomImage>();
  // Enabled with an empty list, the component must leave the sprite that the image already had.
  p->SetActive(true);
  EXPECT_EQ(image->sprite, keep);
  random->images = {Picture("a"), Picture("b")};
  // The pick is made anew on each enabling and is random, so the test asks only that it comes from
  // the list and repeats it to catch a stray index.
  for (int i = 0; i < 10; ++i) {
    p->SetActive(false);
    p->SetActive(true);
    EXPECT_TRUE(image->sprite == random->images[0] || image->sprite == random->images[1]);
  }
}

TEST_F(Panels, ButtonEventRelaysEachClickOnceAfterReenabling) {
  td::GameObject* p = Panel();
  auto* button = p->AddComponent<td::Button>();
  auto* relay = p->AddComponent<ButtonEvent>();
  int clicks = 0;
  relay->onClick.AddListener([&] { ++clicks; });
  relay->SetEnabled(false);
  // Enabling a second time must not leave two subscriptions on the button, or one click would be
  // counted twice.
  relay->SetEnabled(true);
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Panels, InputFieldControllerEnablesTheButtonOnlyWithText) {
  td::GameObject* p = Panel();
  auto* field = p->AddComponent<td::InputField>();
  td::Button* button = ScreenKit(app).Button(canvas, "Play", {0, 0, 10, 10}, "Play");
  p->AddComponent<InputFieldController>()->button = button;
  // The controller was already enabled when its button was assigned, so a frame is run before the
  // button's first state is read. Later text changes show at once, without a frame.
  app.Step(FRAME);
  EXPECT_FALSE(button->interactable);
  const struct {
    const char* text;
    bool interactable;
  } cases[] = {{"A", true}, {"", false}, {"Ann", true}};
  for (const auto& c : cases) {
    field->SetText(c.text);
    EXPECT_EQ(button->interactable, c.interactable) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace game
