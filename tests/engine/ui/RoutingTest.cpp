// SPDX-License-Identifier: MIT
// Pointer routing: which control a tap, a mouse press or a touch reaches, drags, and
// presses by name.

#include <functional>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

namespace td {
namespace {

using test::UiScene;

// "Below" and, drawn above it inside the group holder "Holder", "Above"; both cover (200, 150).
struct Overlap : UiScene {
  // Members are built in declaration order after the UiScene base, so the canvas exists before
  // Place and MakeButton run, and holder exists before group and above use it. Below spans x
  // 100-300, y 100-200; Above spans x 150-250, y 120-180. A point such as (120, 110) therefore
  // lies on Below alone.
  Button* below = MakeButton("Below", {100, 100, 200, 100});
  // Holder has no Image, so it is not a raycast target itself. With its corner at the canvas
  // origin, the rectangle given for Above reads directly in canvas units.
  GameObject* holder = Place("Holder", {0, 0, 1280, 720});
  CanvasGroup* group = holder->AddComponent<CanvasGroup>();
  Button* above = MakeButton("Above", {150, 120, 100, 60}, holder->transform());
};

// The table separates two outcomes when Above does not act: either it still covers Below, so the
// tap is lost, or it drops out of the raycast and Below gets the click.
TEST(UiRouting, TapReachesTheTopmostControlThatCatchesThePointer) {
  struct Case {
    const char* name;
    std::function<void(Overlap&)> setup;
    std::vector<std::string> clicks;
    const char* hit;
    // TapResult::accepted is false when a control was hit but nothing was clicked, so it is
    // checked apart from hit.
    bool accepted;
  };
  const Case cases[] = {
      {"the control drawn last is on top", [](Overlap&) {}, {"Above"}, "Above", true},
      {"a control that is not interactable takes the tap and does nothing",
       [](Overlap& o) { o.above->interactable = false; }, {}, "Above", false},
      {"a group that is not interactable does the same",
       [](Overlap& o) { o.group->interactable = false; }, {}, "Above", false},
      {"an inactive control is not there", [](Overlap& o) { o.above->gameObject()->SetActive(false); }, {"Below"},
       "Below", true},
      {"a disabled button's picture still covers what lies beneath",
       [](Overlap& o) { o.above->SetEnabled(false); }, {}, "Above", false},
      {"a picture that is no raycast target lets the tap through",
       [](Overlap& o) { o.above->GetComponent<Image>()->raycastTarget = false; }, {"Below"}, "Below", true},
      {"a group that does not block raycasts lets the tap through",
       [](Overlap& o) { o.group->blocksRaycasts = false; }, {"Below"}, "Below", true},
      {"a disabled group has no effect",
       [](Overlap& o) {
         // The flag alone would send the tap to Below, as in the case before. Disabling the group
         // afterwards must bring Above back.
         o.group->blocksRaycasts = false;
         o.group->SetEnabled(false);
       },
       {"Above"}, "Above", true},
      {"sibling order decides what is on top",
       [](Overlap& o) { o.holder->transform()->SetAsFirstSibling(); }, {"Below"}, "Below", true},
  };
  for (const auto& c : cases) {
    // Setups change the scene, so each case gets a fresh one.
    Overlap o;
    c.setup(o);
    TapResult r = o.Input().Tap({200, 150});
    EXPECT_EQ(o.TakeClicks(), c.clicks) << c.name;
    // An ASSERT rather than an EXPECT, because the next line dereferences r.hit.
    ASSERT_NE(r.hit, nullptr) << c.name;
    EXPECT_EQ(r.hit->GetName(), c.hit) << c.name;
    EXPECT_EQ(r.accepted, c.accepted) << c.name;
  }
}

TEST(UiRouting, RaycastListsTargetsTopmostFirstAcrossCanvasesBySortingOrderThenCreation) {
  Overlap o;
  // Raycasts again on each call, so the same helper shows the order before and after the extra
  // canvases are added.
  auto names = [&](Vector2 p) {
    std::vector<std::string> out;
    for (auto& hit : o.Input().RaycastAll(p)) out.push_back(hit.gameObject->GetName());
    return out;
  };
  EXPECT_EQ(names({200, 150}), (std::vector<std::string>{"Above", "Below"}));
  EXPECT_TRUE(names({1000, 600}).empty());
  // A NaN coordinate has to give an empty list, not a match.
  EXPECT_TRUE(names({NAN, 1}).empty());

  // A canvas made later with a lower order lies beneath; one with the same order lies above.
  auto addCanvas = [&](const char* name, int order) {
    // Created without a parent, as the fixture creates its own canvas, so the new canvas is not
    // nested in the first one.
    GameObject* go = CreateUiObject(o.app, name);
    go->AddComponent<Canvas>()->sortingOrder = order;
    // The parent must be passed here, since Place falls back to the fixture's canvas. The cover
    // spans 0-400 on both axes and so contains (200, 150).
    GameObject* cover = o.Place(std::string(name) + "Cover", {0, 0, 400, 400}, go->transform());
    cover->AddComponent<Image>();
  };
  addCanvas("Back", -1);
  addCanvas("Front", 0);
  // The fixture's canvas keeps its default sortingOrder. Front ties with it and wins by being
  // created later, while Back with -1 drops below both buttons.
  EXPECT_EQ(names({200, 150}), (std::vector<std::string>{"FrontCover", "Above", "Below", "BackCover"}));
}

TEST(UiRouting, EngineInputClicksOnlyWhenPressAndReleaseMeetOnTheSameControl) {
  Overlap o;
  Input& in = o.app.GetInput();
  o.Input();  // the canvas made it already; routing runs at the start of each frame
  // Mouse over two frames: pressed state while held, click at the release.
  in.SetPointerPosition({200, 150});
  // The press takes effect when Step routes it, so the state is checked after the step and not
  // here.
  in.PressPointer(0);
  o.app.Step(0.02);
  EXPECT_TRUE(o.above->IsPressed());
  EXPECT_TRUE(o.TakeClicks().empty());
  in.ReleasePointer(0);
  o.app.Step(0.02);
  EXPECT_FALSE(o.above->IsPressed());
  EXPECT_EQ(o.TakeClicks(), std::vector<std::string>{"Above"});

  // Pressed on one control, released on another: no click anywhere.
  in.PressPointer(0);
  // The pointer is still at (200, 150), so this press lands on Above.
  o.app.Step(0.02);
  // (120, 110) is outside Above, which starts at x 150, but inside Below. The release therefore
  // meets a different control from the press.
  in.SetPointerPosition({120, 110});
  in.ReleasePointer(0);
  o.app.Step(0.02);
  EXPECT_TRUE(o.TakeClicks().empty());

  // A touch that begins and ends between two frames still clicks.
  in.BeginTouch(3, {120, 110});
  in.EndTouch(3);
  o.app.Step(0.02);
  // The click is looked for after two frames, so the test does not fix which of them raises it.
  o.app.Step(0.02);
  EXPECT_EQ(o.TakeClicks(), std::vector<std::string>{"Below"});

  // While a finger is down the mouse button is not routed.
  in.BeginTouch(1, {900, 600});
  // Nothing lies under (900, 600), so a click recorded below could come from the mouse alone.
  o.app.Step(0.02);
  in.SetPointerPosition({200, 150});
  in.PressPointer(0);
  o.app.Step(0.02);
  in.ReleasePointer(0);
  o.app.Step(0.02);
  EXPECT_TRUE(o.TakeClicks().empty());
  // A cancelled touch clicks nothing.
  in.EndTouch(1);
  // Finger 1 is lifted first, so this touch is the one that presses Above. Cancelling it must also
  // clear the pressed state, not just suppress the click.
  in.BeginTouch(2, {200, 150});
  o.app.Step(0.02);
  in.CancelTouch(2);
  o.app.Step(0.02);
  EXPECT_TRUE(o.TakeClicks().empty());
  EXPECT_FALSE(o.above->IsPressed());
}

TEST(UiRouting, TapOnALabelReachesTheButtonUnderIt) {
  UiScene ui;
  Button* buy = ui.MakeButton("Buy", {100, 100, 200, 80});
  // The label fills the button, so a tap on the button meets the text first.
  GameObject* label = ui.Place("Label", {0, 0, 200, 80}, buy->transform());
  label->AddComponent<Text>()->text = "Buy";
  TapResult r = ui.Input().Tap({150, 120});
  // hit is the topmost object under the point and clicked is the object whose control reacted.
  // Here they differ: the label is hit, and its parent button is clicked.
  EXPECT_EQ(r.hit, label);
  EXPECT_EQ(r.clicked, buy->gameObject());
  EXPECT_EQ(ui.TakeClicks(), std::vector<std::string>{"Buy"});
}

// An on-screen wheel driven through an event trigger, as the steering control is.
struct WheelScene : UiScene {
  GameObject* wheel = Place("Wheel", {100, 100, 200, 200});
  std::vector<std::string> log;

  // The handlers capture this, so a WheelScene must stay at the same address once built.
  WheelScene() {
    wheel->AddComponent<Image>();
    auto* trigger = wheel->AddComponent<EventTrigger>();
    auto note = [this](const char* what, bool withDelta) {
      // Returns one handler per event type. The captured what points at a string literal, so it
      // stays valid after note returns.
      return [this, what, withDelta](PointerEventData& d) {
        d.Use();
        // The cast drops the fraction, so a horizontal delta of 10 is logged as "drag 10".
        log.push_back(withDelta ? std::string(what) + " " + std::to_string(static_cast<int>(d.delta.x)) : what);
      };
    };
    trigger->AddListener(EventTriggerType::POINTER_DOWN, note("down", false));
    trigger->AddListener(EventTriggerType::POINTER_UP, note("up", false));
    trigger->AddListener(EventTriggerType::POINTER_CLICK, note("click", false));
    trigger->AddListener(EventTriggerType::BEGIN_DRAG, note("begin", false));
    trigger->AddListener(EventTriggerType::DRAG, note("drag", true));
    trigger->AddListener(EventTriggerType::END_DRAG, note("end", false));
  }
  // Hands over the entries since the last call and leaves the log empty, so each check sees just
  // the events of the steps before it.
  std::vector<std::string> Take() {
    auto out = std::move(log);
    log.clear();
    return out;
  }
};

TEST(UiRouting, DragStartsPastTheThresholdAndEndsAtTheRelease) {
  WheelScene w;
  Input& in = w.app.GetInput();
  in.BeginTouch(0, {200, 200});
  w.app.Step(0.02);
  EXPECT_EQ(w.Take(), std::vector<std::string>{"down"});
  in.MoveTouch(0, {205, 200});  // within the 10-pixel threshold
  w.app.Step(0.02);
  EXPECT_TRUE(w.Take().empty());
  // 15 pixels from the press at x 200, which is past the threshold.
  in.MoveTouch(0, {215, 200});
  w.app.Step(0.02);
  // The first drag event comes in the same frame as the begin. Its delta is 215 - 205 = 10,
  // counted from the previous position and not from the press, which would give 15.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"begin", "drag 10"}));
  w.app.Step(0.02);  // held still: no drag event
  EXPECT_TRUE(w.Take().empty());
  in.MoveTouch(0, {400, 200});  // off the wheel: the drag stays with it
  w.app.Step(0.02);
  // The wheel ends at x 300. The delta is 400 - 215 = 185.
  EXPECT_EQ(w.Take(), std::vector<std::string>{"drag 185"});
  in.EndTouch(0);
  w.app.Step(0.02);
  // The up comes before the end of the drag, and no click follows because the press turned into a
  // drag.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"up", "end"}));

  // A press released without moving never begins or ends a drag.
  in.BeginTouch(0, {200, 200});
  w.app.Step(0.02);
  in.EndTouch(0);
  w.app.Step(0.02);
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"down", "up", "click"}));
}

TEST(UiRouting, ADragTakenByAParentCancelsTheClickOfThePressedButton) {
  UiScene ui;
  GameObject* list = ui.Place("List", {0, 0, 400, 400});
  list->AddComponent<Image>();
  std::vector<std::string> log;
  auto* trigger = list->AddComponent<EventTrigger>();
  trigger->AddListener(EventTriggerType::BEGIN_DRAG, [&](PointerEventData&) { log.push_back("begin"); });
  trigger->AddListener(EventTriggerType::END_DRAG, [&](PointerEventData&) { log.push_back("end"); });
  // The button has no drag handlers of its own, so the drag goes to the list above it in the
  // hierarchy.
  Button* item = ui.MakeButton("Item", {50, 50, 100, 100}, list->transform());

  Input& in = ui.app.GetInput();
  in.BeginTouch(0, {100, 100});
  ui.app.Step(0.02);
  EXPECT_TRUE(item->IsPressed());
  // 30 pixels is past the threshold, yet (100, 130) is still on the item, which spans 50-150. The
  // press is therefore lost to the drag and not to leaving the button.
  in.MoveTouch(0, {100, 130});
  ui.app.Step(0.02);
  EXPECT_FALSE(item->IsPressed());  // the drag released the press
  in.MoveTouch(0, {100, 100});      // back over the item
  ui.app.Step(0.02);
  // Press and release are both at (100, 100) on the item, which would be a click had no drag come
  // between them.
  in.EndTouch(0);
  ui.app.Step(0.02);
  EXPECT_TRUE(ui.TakeClicks().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
}

TEST(UiRouting, ClickListenersCanBeRemovedAndAddedEvenWhileTheClickIsRaised) {
  UiScene ui;
  Button* b = ui.MakeButton("Horn", {0, 0, 100, 100});
  std::vector<std::string> log;
  int second = 0;
  // The id is kept in a variable because the next listener needs it to remove this one during a
  // click.
  second = b->onClick.AddListener([&] { log.push_back("second"); });
  b->onClick.AddListener([&] {
    log.push_back("third");
    b->onClick.RemoveListener(second);
    b->onClick.AddListener([&] { log.push_back("added"); });
  });
  // Scene-bound calls stay when the code listeners are replaced.
  GameObject* panel = ui.Place("Panel", {500, 500, 10, 10});
  auto* fade = panel->AddComponent<CanvasGroup>();
  // Binds a method by name with a fixed argument; an alpha of 0.25 after a tap shows that the call
  // ran.
  b->onClick.Bind(fade, "SetAlpha", Value(0.25));

  ui.Input().Tap({50, 50});
  EXPECT_EQ(ui.TakeClicks(), std::vector<std::string>{"Horn"});
  // "second" had already run when it was removed, and "added" waits for the next click, so a
  // listener added during a raise does not run in that raise.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "third"}));
  EXPECT_FLOAT_EQ(fade->GetAlpha(), 0.25f);
  log.clear();
  ui.Input().Tap({50, 50});
  EXPECT_EQ(ui.TakeClicks(), std::vector<std::string>{"Horn"});
  // "third" adds another "added" on this click too, which again does not run yet, so the entry
  // appears once.
  EXPECT_EQ(log, (std::vector<std::string>{"third", "added"}));

  // This also drops the listener with which MakeButton records clicks, hence the empty TakeClicks
  // below.
  b->onClick.RemoveAllListeners();
  // Reset first, so that 0.25 after the tap can come only from the bound call.
  fade->SetAlpha(1);
  log.clear();
  ui.Input().Tap({50, 50});
  EXPECT_TRUE(ui.TakeClicks().empty());
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(fade->GetAlpha(), 0.25f);

  // A listener that hides its own button: the next tap finds nothing there, and a tap
  // in the same frame after a destroy request does not reach the dying button.
  b->onClick.AddListener([&] { b->gameObject()->SetActive(false); });
  // The tap counts as accepted even though its own listener deactivates the button.
  EXPECT_TRUE(ui.Input().Tap({50, 50}).accepted);
  EXPECT_EQ(ui.Input().Tap({50, 50}).hit, nullptr);
  Button* other = ui.MakeButton("Other", {200, 0, 100, 100});
  Destroy(other->gameObject());
  EXPECT_EQ(ui.Input().Tap({250, 50}).clicked, nullptr);
  ui.app.Step(0.02);
}

TEST(UiRouting, PressControlByNameOrPathReportsWhyItCouldNot) {
  UiScene ui;
  GameObject* panel = ui.Place("Panel", {0, 0, 1280, 720});
  ui.MakeButton("Buy", {100, 100, 100, 50}, panel->transform());
  // A tap inside Buy would land on Cover. Buy is still expected to report PRESSED, so being
  // covered by another control does not stop a press by name.
  ui.MakeButton("Cover", {0, 0, 1280, 720});  // drawn over everything
  ui.MakeButton("Hidden", {0, 0, 10, 10}, panel->transform())->gameObject()->SetActive(false);
  ui.MakeButton("Greyed", {0, 0, 10, 10}, panel->transform())->interactable = false;
  GameObject* locked = ui.Place("Locked", {0, 0, 10, 10}, panel->transform());
  // Unlike Cover, this does stop a press by name: a control inside a group that lets raycasts
  // through reports BLOCKED.
  locked->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  ui.MakeButton("Behind", {0, 0, 10, 10}, locked->transform());
  ui.Place("Label", {0, 0, 10, 10}, panel->transform())->AddComponent<Text>();
  // The same name twice: the active one wins.
  ui.MakeButton("Twin", {0, 0, 10, 10})->gameObject()->SetActive(false);
  // The inactive twin comes first, so a search that stopped at the first match would report
  // INACTIVE.
  ui.MakeButton("Twin", {0, 0, 10, 10});

  struct Case {
    const char* name;
    PressResult result;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"Canvas/Panel/Buy", PressResult::PRESSED, {"Buy"}},
      {"Buy", PressResult::PRESSED, {"Buy"}},
      {"Twin", PressResult::PRESSED, {"Twin"}},
      {"Missing", PressResult::NOT_FOUND, {}},
      {"Canvas/Nowhere/Buy", PressResult::NOT_FOUND, {}},
      {"", PressResult::NOT_FOUND, {}},
      {"Hidden", PressResult::INACTIVE, {}},
      {"Greyed", PressResult::NOT_INTERACTABLE, {}},
      {"Behind", PressResult::BLOCKED, {}},
      {"Label", PressResult::NO_CONTROL, {}},
  };
  // The cases share one scene, so TakeClicks has to empty the list in each round.
  for (const auto& c : cases) {
    EXPECT_EQ(ui.Input().PressControl(c.name), c.result) << c.name;
    EXPECT_EQ(ui.TakeClicks(), c.clicks) << c.name;
    if (c.result != PressResult::PRESSED) {
      // The log keeps the messages of earlier rounds; the quoted name ties the match to this case.
      EXPECT_TRUE(ui.app.GetLog().Contains(std::string("PressControl '") + c.name + "': " + PressResultName(c.result)))
          << c.name;
    }
  }
}

}  // namespace
}  // namespace td
