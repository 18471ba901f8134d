// SPDX-License-Identifier: MIT
// The car's movable parts and the events they send: the behaviour event hub and each car's
// holder of it, lids moving over physics steps, taps in the world, the HUD buttons over parts
// and the open and close animation of doors.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Car/BehaviourEvents.h"
#include "game/Car/BehaviourHolder.h"
#include "game/Car/ButtonGUIObject.h"
#include "game/Car/CarInteractivePart.h"
#include "game/Car/CarRegistration.h"
#include "game/Car/InteractiveCanvas.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/InteractiveTransform.h"
#include "game/Car/ObjectEvents.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

constexpr double FRAME = 1.0 / 60.0;
using Ev = BehaviourEvents::Event;

// Base fixture: it writes down what the event hub raises, and builds small cars with movable lids.
// A lid's events component turns its moves into hub events, and the holder on the car keeps the
// resulting open or closed state.
class InteractiveParts : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCar(app);
    app.MakeCurrent();
    // Registered before a test builds a part, so the event raised at the first enabling is
    // recorded as well.
    listener = BehaviourEvents::onBehaviourEvent().AddListener(
        [this](Ev e, td::GameObject* s) { heard.push_back({e, s}); });
  }
  // The listener writes to heard, which is declared after app and therefore destroyed before it.
  // If it stayed registered, an event raised while the application is torn down would reach a
  // vector that no longer exists.
  void TearDown() override { BehaviourEvents::onBehaviourEvent().RemoveListener(listener); }

  td::GameObject* Car(const std::string& name) {
    td::GameObject* car = app.CreateGameObject(name);
    // The controller is what makes an object a car here: a holder counts an event when the sender
    // lies under the same controller as the holder.
    car->AddComponent<td::vehicle::CarController>();
    car->AddComponent<BehaviourHolder>();
    return car;
  }
  td::GameObject* Child(td::GameObject* parent, const std::string& name) {
    return app.CreateGameObject(name, parent ? parent->transform() : nullptr);
  }
  // A trunk lid on the car: opens (to 90 degrees up, 0.2 m back) as TRUNK_OPEN.
  InteractiveTransform* Lid(td::GameObject* car, bool eventsFirst = false) {
    td::GameObject* lid = Child(car, "Trunk");
    lid->transform()->SetLocalPosition(td::Vector3(0, 1, -2));
    BehaviourEventInteractiveTransform* events = nullptr;
    // The components are enabled in the order they are added, so the flag decides which of the two
    // is there first when the lid reports its state.
    if (eventsFirst) events = lid->AddComponent<BehaviourEventInteractiveTransform>();
    auto* part = lid->AddComponent<InteractiveTransform>();
    part->targetPosition = td::Vector3(0, 1.2f, -2.2f);
    part->targetRotation = td::Vector3(-90, 0, 0);
    if (!eventsFirst) events = lid->AddComponent<BehaviourEventInteractiveTransform>();
    // onDefault goes out when the lid leaves its default pose and onTarget when it leaves the
    // target pose, so opening sends the first and closing the second. The first enabling sends
    // onTarget, which reports the trunk as closed.
    events->onDefault = Ev::TRUNK_OPEN;
    events->onTarget = Ev::TRUNK_CLOSE;
    return part;
  }

  td::Application app;
  td::Event<>::Id listener = 0;
  std::vector<std::pair<Ev, td::GameObject*>> heard;
};

// ---------------------------------------------------------------- behaviour events

TEST_F(InteractiveParts, EventNamesParseExactly) {
  // The whole name has to match: other case, a trailing blank, a shortened name, a number and the
  // empty string give no event.
  const struct {
    const char* name;
    std::optional<Ev> event;
  } cases[] = {
      {"TRUNK_OPEN", Ev::TRUNK_OPEN}, {"TRUNK_CLOSE", Ev::TRUNK_CLOSE}, {"HOOD_OPEN", Ev::HOOD_OPEN},
      {"HOOD_CLOSE", Ev::HOOD_CLOSE}, {"trunk_open", std::nullopt},     {"TRUNK_OPEN ", std::nullopt},
      {"", std::nullopt},             {"TRUNK", std::nullopt},          {"0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BehaviourEvents::EventFromName(c.name), c.event);
    if (c.event) {
      EXPECT_STREQ(BehaviourEvents::EventName(*c.event), c.name);
    }
    heard.clear();
    td::GameObject* sharer = app.CreateGameObject("Sharer");
    // The same names again through the component, which sends its own object along. An unknown
    // name raises nothing.
    sharer->AddComponent<BehaviourEvents>()->OnShareEvent(c.name);
    if (c.event) {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].first, *c.event);
      EXPECT_EQ(heard[0].second, sharer);
    } else {
      EXPECT_TRUE(heard.empty());
    }
  }
  // A value outside the enum still gives text, so a log line can be built from it.
  EXPECT_STREQ(BehaviourEvents::EventName(static_cast<Ev>(7)), "?");
}

TEST_F(InteractiveParts, HubLogsTheEventWithItsSenderOrNull) {
  td::GameObject* lid = app.CreateGameObject("HoodLid");
  BehaviourEvents::OnBehaviourEvent(Ev::HOOD_OPEN, lid);
  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_CLOSE, nullptr);
  EXPECT_TRUE(app.GetLog().Contains("Behaviour event : HOOD_OPEN (HoodLid)"));
  EXPECT_TRUE(app.GetLog().Contains("Behaviour event : TRUNK_CLOSE (null)"));
  // Both events must be there before the second one is read. A null sender still reaches the
  // listeners, as null.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].second, nullptr);
}

TEST_F(InteractiveParts, HoldersCountOnlyTheirOwnCarsEvents) {
  td::GameObject* a = Car("A");
  td::GameObject* b = Car("B");
  // The lid sits two levels below the car, so the holder has to look up through the parents and
  // not just at the nearest one.
  td::GameObject* lidOfA = Child(Child(a, "Body"), "Lid");
  td::GameObject* loose = app.CreateGameObject("Loose");  // no car above it
  td::GameObject* bare = app.CreateGameObject("Bare");    // a holder without a controller
  auto* bareHolder = bare->AddComponent<BehaviourHolder>();
  auto* ha = a->GetComponent<BehaviourHolder>();
  auto* hb = b->GetComponent<BehaviourHolder>();

  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_OPEN, lidOfA);
  BehaviourEvents::OnBehaviourEvent(Ev::HOOD_OPEN, lidOfA);
  EXPECT_TRUE(ha->TrunkOpened());
  EXPECT_TRUE(ha->HoodOpened());
  EXPECT_FALSE(hb->TrunkOpened());
  EXPECT_FALSE(hb->HoodOpened());

  // No sender, a sender without a car, a bare object's own event: none counts anywhere
  // ("no car" is not the same car as "no car").
  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_CLOSE, nullptr);
  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_CLOSE, loose);
  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_OPEN, bare);
  // Still open: if the closing without a sender or the one from the loose object had counted, the
  // trunk would read closed here.
  EXPECT_TRUE(ha->TrunkOpened());
  EXPECT_FALSE(bareHolder->TrunkOpened());

  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_CLOSE, lidOfA);
  // The car may be the sender itself, so the search for the controller begins at the sender and
  // not at its parent.
  BehaviourEvents::OnBehaviourEvent(Ev::HOOD_CLOSE, a);
  EXPECT_FALSE(ha->TrunkOpened());
  EXPECT_FALSE(ha->HoodOpened());

  // The trunk is closed at this point, so a holder that went on listening would turn to open.
  ha->SetEnabled(false);  // a disabled holder does not listen
  BehaviourEvents::OnBehaviourEvent(Ev::TRUNK_OPEN, lidOfA);
  EXPECT_FALSE(ha->TrunkOpened());
}

// ---------------------------------------------------------------- movable parts

TEST_F(InteractiveParts, LidMovesOverPhysicsStepsBetweenItsPoses) {
  td::GameObject* car = Car("Car");
  InteractiveTransform* lid = Lid(car);
  auto* holder = car->GetComponent<BehaviourHolder>();
  app.Step(FRAME);
  ASSERT_EQ(heard.size(), 1u) << "the first enabling reports the trunk closed";
  EXPECT_EQ(heard[0].first, Ev::TRUNK_CLOSE);
  EXPECT_TRUE(lid->IsInDefaultPosition());

  lid->Interact();
  EXPECT_TRUE(holder->TrunkOpened()) << "the event goes out at the tap";
  EXPECT_TRUE(lid->inProgress);
  lid->Interact();  // ignored while moving
  // Two events so far: closed at the first enabling and open at the first tap. The second tap
  // added none.
  EXPECT_EQ(heard.size(), 2u);

  // A move takes about half a second. After 0.25 s the height is near 1.1, half-way between 1 and
  // 1.2, and the 0.35 s further down are more than enough to finish.
  app.RunFor(0.25, 0.02);  // about half-way
  td::Transform* t = lid->transform();
  EXPECT_GT(t->GetLocalPosition().y, 1.05f);
  EXPECT_LT(t->GetLocalPosition().y, 1.15f);
  app.RunFor(0.35, 0.02);
  EXPECT_FALSE(lid->inProgress);
  EXPECT_FALSE(lid->IsInDefaultPosition());
  EXPECT_TRUE(td::Approximately(t->GetLocalPosition(), td::Vector3(0, 1.2f, -2.2f), 1e-4f));
  // Compared by the angle between the rotations, since one rotation can be written as two
  // quaternions of opposite sign.
  EXPECT_NEAR(td::Quaternion::Angle(t->GetLocalRotation(), td::Quaternion::Euler(td::Vector3(-90, 0, 0))), 0, 0.01f);

  lid->Interact();
  EXPECT_FALSE(holder->TrunkOpened());
  EXPECT_EQ(heard.back().first, Ev::TRUNK_CLOSE);
  app.RunFor(0.6, 0.02);
  EXPECT_FALSE(lid->inProgress);
  EXPECT_TRUE(lid->IsInDefaultPosition());
  EXPECT_TRUE(td::Approximately(t->GetLocalPosition(), td::Vector3(0, 1, -2), 1e-4f));
  EXPECT_NEAR(td::Quaternion::Angle(t->GetLocalRotation(), td::Quaternion::Identity()), 0, 0.01f);
}

TEST_F(InteractiveParts, FirstEnableEventReachesTheListenerInEitherOrder) {
  for (bool eventsFirst : {false, true}) {
    SCOPED_TRACE(eventsFirst);
    heard.clear();
    Lid(Car("Car"), eventsFirst);
    app.Step(FRAME);
    // A second frame leaves time for a second report, so a count of one also shows that the state
    // is not sent twice.
    app.Step(FRAME);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, Ev::TRUNK_CLOSE);
  }
}

TEST_F(InteractiveParts, ForceTranslateGoesToTheChosenEndQuietly) {
  InteractiveTransform* lid = Lid(Car("Car"));
  app.Step(FRAME);
  heard.clear();
  // The argument names the end to go to: true is the default pose, false the target pose. Being
  // there already starts no move.
  lid->ForceTranslate(true);  // already closed
  EXPECT_FALSE(lid->inProgress);

  lid->ForceTranslate(false);
  EXPECT_TRUE(lid->inProgress);
  app.RunFor(0.2, 0.02);
  // The timer follows the progress of the move, rising towards the target and falling on the way
  // back. After 0.2 s it stands at about 0.2.
  const float halfway = lid->timer;
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, 0.3f);
  // A forced move may turn round half-way, unlike Interact, which does nothing while the lid
  // moves.
  lid->ForceTranslate(true);  // closes from where it is
  app.Step(0.02);
  EXPECT_LT(lid->timer, halfway);
  app.RunFor(0.5, 0.02);
  EXPECT_TRUE(lid->IsInDefaultPosition());
  EXPECT_FALSE(lid->inProgress);
  EXPECT_TRUE(td::Approximately(lid->transform()->GetLocalPosition(), td::Vector3(0, 1, -2), 1e-4f));
  EXPECT_TRUE(heard.empty()) << "forced moves raise no event";

  // A holder forces its parts; another target pose comes from a pose holder.
  auto* pose = app.CreateGameObject("Pose")->AddComponent<InteractiveTransformHolder>();
  pose->position = td::Vector3(0, 3, 0);
  lid->SetTargetPosition(pose);
  // A null pose holder leaves the target as it was, which is why the lid ends at a height of 3
  // below.
  lid->SetTargetPosition(nullptr);
  auto* group = app.CreateGameObject("Group")->AddComponent<InteractiveHolder>();
  // The empty entry has to be skipped while the lid before it still moves.
  group->interactiveTransforms = {lid, nullptr};
  group->ForceTranslate(false);
  app.RunFor(0.6, 0.02);
  EXPECT_TRUE(td::Approximately(lid->transform()->GetLocalPosition(), td::Vector3(0, 3, 0), 1e-4f));
}

// ---------------------------------------------------------------- taps in the world

TEST_F(InteractiveParts, TapRayReachesOnlyNearObjectsOnItsLayers) {
  td::GameObject* eye = app.CreateGameObject("Eye");
  eye->AddComponent<td::Camera>();
  auto* activator = eye->AddComponent<InteractiveObjectsActivator>();
  // The middle of a screen of 1280 by 720, so the ray runs straight ahead from the camera along z,
  // where the boxes stand.
  const td::Vector2 centre(640, 360);
  struct Case {
    float distance;
    int layer;
    int mask;
    bool enabled;
    bool reached;
  } cases[] = {
      {1.5f, 0, InteractiveObjectsActivator::ALL_LAYERS, true, true},
      {2.5f, 0, InteractiveObjectsActivator::ALL_LAYERS, true, false},  // beyond the 2 m ray
      {1.5f, 8, ~(1 << 8), true, false},                                 // masked out
      {1.5f, 8, 1 << 8, true, true},
      {1.5f, 0, InteractiveObjectsActivator::ALL_LAYERS, false, false},  // disabled object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    td::GameObject* thing = app.CreateGameObject("Box");
    thing->SetLayer(c.layer);
    // The box is 0.5 deep, so its centre lies 0.25 behind the face that the ray meets: for a
    // distance of 1.5 the centre is at 1.75.
    thing->transform()->SetPosition(td::Vector3(0, 0, c.distance + 0.25f));
    thing->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(0.5f, 0.5f, 0.5f));
    auto* target = thing->AddComponent<InteractiveObject>();
    target->SetEnabled(c.enabled);
    int raised = 0;
    target->interaction.AddListener([&] { ++raised; });
    activator->mask = c.mask;
    // The boxes share one name, so a line left from the case before would look like a hit in this
    // one.
    app.GetLog().Clear();
    activator->TapAt(centre);
    EXPECT_EQ(raised, c.reached ? 1 : 0);
    EXPECT_EQ(app.GetLog().Contains("Box: interacted"), c.reached);
    // The box has to be out of the way before the next case, or its ray could meet the old one
    // first.
    thing->SetActive(false);
    app.Destroy(thing);
    app.Step(FRAME);
  }
  // Off to the side, nothing; an activator switched off takes no taps.
  td::GameObject* bare = app.CreateGameObject("Bare");
  bare->transform()->SetPosition(td::Vector3(0, 0, 1));
  bare->AddComponent<td::BoxCollider>();
  // A collider alone is not enough: without an InteractiveObject on it the tap returns null.
  EXPECT_EQ(activator->TapAt(centre), nullptr);
  // It stands where the next object goes. With it gone, the null further down is due to the
  // disabled activator.
  bare->SetActive(false);
  activator->SetEnabled(false);
  td::GameObject* near = app.CreateGameObject("Near");
  near->transform()->SetPosition(td::Vector3(0, 0, 1));
  near->AddComponent<td::BoxCollider>();
  near->AddComponent<InteractiveObject>();
  EXPECT_EQ(activator->TapAt(centre), nullptr);
}

TEST_F(InteractiveParts, TriggeredObjectShowsItsObjectsForTaggedCollidersOnly) {
  auto* zone = app.CreateGameObject("Zone")->AddComponent<TriggeredObject>();
  td::GameObject* sign = app.CreateGameObject("Sign");
  // The empty entry must not keep the sign from being switched.
  zone->triggeredObjects = {sign, nullptr};
  app.Step(FRAME);
  EXPECT_FALSE(sign->IsActiveSelf()) << "hidden when the scene starts";
  td::GameObject* npc = app.CreateGameObject("Npc");
  auto* npcCollider = npc->AddComponent<td::SphereCollider>();
  td::GameObject* player = app.CreateGameObject("Walker");
  // The tag is the one thing that matters to the zone here: both visitors have a sphere collider,
  // and just the tagged one shows the sign.
  player->SetTag("Player");
  auto* playerCollider = player->AddComponent<td::SphereCollider>();
  zone->OnTriggerEnter(npcCollider);
  EXPECT_FALSE(sign->IsActiveSelf());
  zone->OnTriggerEnter(playerCollider);
  EXPECT_TRUE(sign->IsActiveSelf());
  // An untagged visitor who leaves must not hide what the player's entry has shown.
  zone->OnTriggerExit(npcCollider);
  EXPECT_TRUE(sign->IsActiveSelf());
  zone->OnTriggerExit(playerCollider);
  EXPECT_FALSE(sign->IsActiveSelf());
  zone->OnTriggerEnter(playerCollider);
  // The player is still inside and no exit call follows, so disabling the zone has to hide the
  // sign itself.
  zone->SetEnabled(false);
  EXPECT_FALSE(sign->IsActiveSelf());

  int enabled = 0, disabled = 0;
  auto* events = app.CreateGameObject("Events")->AddComponent<ObjectEvents>();
  events->onEnabled.AddListener([&] { ++enabled; });
  events->onDisabled.AddListener([&] { ++disabled; });
  // The listeners were added after the component had been enabled for the first time, so that one
  // is not counted. Off and on then give one call each.
  events->SetEnabled(false);
  events->SetEnabled(true);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(enabled, 1);
}

// ---------------------------------------------------------------- buttons over car parts

class PartButtons : public InteractiveParts {
 protected:
  // Sets up a camera, a canvas and one car door with a button. The ButtonGUIObject on the door
  // asks the canvas for a button, which the canvas makes from the prefab and keeps over the door
  // on screen.
  void SetUp() override {
    InteractiveParts::SetUp();
    app.GetPrefabs().Register("PartButton", [this](td::GameObject& root) {
      td::RectTransform* r = root.AddComponent<td::RectTransform>();
      r->SetSizeDelta(td::Vector2(80, 80));
      root.AddComponent<td::Image>();
      root.AddComponent<td::Button>();
      (void)this;
    });
    td::GameObject* eye = app.CreateGameObject("Eye");
    eye->AddComponent<td::Camera>();
    td::GameObject* hud = td::CreateUiObject(app, "InteractiveCanvas");
    hud->AddComponent<td::Canvas>();
    canvas = hud->AddComponent<InteractiveCanvas>();
    // Used when a button is asked for with an empty prefab name.
    canvas->defaultPrefab = "PartButton";
    door = Child(Car("Car"), "Door");
    // Straight ahead of the camera, so the button belongs in the middle of the screen, at 640,
    // 360.
    door->transform()->SetPosition(td::Vector3(0, 0, 5));
    part = door->AddComponent<CarInteractivePart>();
    part->rotateOnInteract = true;
    part->targetLocalRotation = td::Vector3(0, 60, 0);
    gui = door->AddComponent<ButtonGUIObject>();
    // Ties the button to the part whose movement locks it.
    gui->dependedPart = part;
    gui->color = td::Color(1, 0, 0, 1);
  }
  // Gives null once the button is gone, so a test may ask at any time.
  td::GameObject* ButtonObject() const { return td::Alive(gui->interactiveGameObject); }

  InteractiveCanvas* canvas = nullptr;
  td::GameObject* door = nullptr;
  CarInteractivePart* part = nullptr;
  ButtonGUIObject* gui = nullptr;
};

TEST_F(PartButtons, ButtonFollowsItsPartOnScreenAndGoesWithIt) {
  gui->Show();
  td::GameObject* first = ButtonObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<td::Image>()->color, td::Color(1, 0, 0, 1));
  gui->Show();  // the player's trigger entered again
  EXPECT_EQ(ButtonObject(), first);
  // Showing the same part twice keeps one entry and one button, so a trigger entered again does
  // not pile them up.
  EXPECT_EQ(canvas->objects().size(), 1u);

  app.Step(FRAME);
  auto* rect = first->GetComponent<td::RectTransform>();
  EXPECT_TRUE(td::Approximately(rect->GetScreenPosition(), td::Vector2(640, 360), 0.5f));
  // One metre to the right at a depth of five moves the point to the right of the centre and
  // leaves its height as it was.
  door->transform()->SetPosition(td::Vector3(1, 0, 5));
  app.Step(FRAME);
  td::Vector2 moved = rect->GetScreenPosition();
  EXPECT_GT(moved.x, 650);
  EXPECT_NEAR(moved.y, 360, 0.5f);

  // Disabling hides the button but keeps it: the same object is back after enabling, whereas Hide
  // below destroys it.
  gui->SetEnabled(false);
  EXPECT_FALSE(first->IsActiveSelf());
  gui->SetEnabled(true);
  EXPECT_TRUE(first->IsActiveSelf());

  td::Ref<td::GameObject> firstRef(first);  // taken while it lives: the hide frees it
  gui->Hide();
  app.Step(FRAME);
  EXPECT_EQ(td::Alive(firstRef), nullptr);
  EXPECT_TRUE(canvas->objects().empty());

  // A part whose object is destroyed loses its entry and its button.
  gui->Show();
  td::GameObject* second = ButtonObject();
  td::Ref<td::GameObject> secondRef(second);
  app.Destroy(door);
  // Nobody calls Hide here. The two frames give the canvas time to find that the door is gone and
  // to drop the entry together with the button.
  app.Step(FRAME);
  app.Step(FRAME);
  EXPECT_TRUE(canvas->objects().empty());
  EXPECT_EQ(secondRef.Get(), nullptr);
}

TEST_F(PartButtons, RegisteringAPartAgainReplacesItsButton) {
  td::GameObject* first = canvas->ShowInteractive(gui, "");
  td::Ref<td::GameObject> firstRef(first);
  td::GameObject* second = canvas->ShowInteractive(gui, "PartButton");
  EXPECT_NE(first, second);
  EXPECT_EQ(canvas->objects().size(), 1u);
  // No frame has run since the second call, so the old button counts as gone at once.
  EXPECT_EQ(td::Alive(firstRef), nullptr);
  // An unknown prefab gives null, but the part's earlier button goes all the same. The part ends
  // up without an entry, and so there is nothing left for DestroyInteractive to remove.
  EXPECT_EQ(canvas->ShowInteractive(gui, "NoSuchButton"), nullptr);
  EXPECT_TRUE(canvas->objects().empty());
  EXPECT_FALSE(canvas->DestroyInteractive(gui));
}

TEST_F(PartButtons, WithoutACanvasShowAndHideDoNothing) {
  td::Destroy(canvas->gameObject());
  // From this step on the fixture's canvas pointer is dead, and the test does not use it again.
  app.Step(FRAME);
  gui->Show();
  EXPECT_EQ(ButtonObject(), nullptr);
  gui->Hide();
}

TEST_F(PartButtons, DoorButtonIsLockedWhileTheDoorMoves) {
  gui->Show();
  td::Button* button = td::Alive(gui->button);
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  gui->onClick.AddListener([&] { ++clicks; });
  std::vector<bool> moving;
  // The part reports true when a movement begins and false when it ends. The button is locked and
  // freed by the same event.
  part->onInteraction.AddListener([&](bool m) { moving.push_back(m); });

  ASSERT_TRUE(button->Press());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(part->IsOpened()) << "the flag flips at the click";
  app.Step(FRAME);
  EXPECT_FALSE(button->interactable);
  // Press returns false on a locked button, so a second click cannot turn the door round half-way.
  EXPECT_FALSE(button->Press());
  app.RunFor(0.2, FRAME);
  EXPECT_FALSE(button->interactable);
  // The lock still holds at about 0.2 s and is gone by about 0.4 s, so the movement ends between
  // the two.
  app.RunFor(0.2, FRAME);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(moving, (std::vector<bool>{true, false}));
  EXPECT_NEAR(td::Quaternion::Angle(door->transform()->GetLocalRotation(), td::Quaternion::Euler(td::Vector3(0, 60, 0))), 0,
              0.01f);

  gui->Hide();
  // The listener that remains is the one this test added to the part.
  EXPECT_EQ(part->onInteraction.ListenerCount(), 1u) << "the button's listener goes with it";
}

TEST_F(PartButtons, SwitchDuringAMotionEndsTheRunningOneFirst) {
  std::vector<bool> moving;
  part->onInteraction.AddListener([&](bool m) { moving.push_back(m); });
  part->SwitchOpenedState();
  app.RunFor(0.1, FRAME);
  part->SwitchOpenedState();  // close again half-way
  EXPECT_FALSE(part->IsOpened());
  // The second switch ends the first movement at once, but its own start is reported in a later
  // frame. At this point the list therefore holds one finished pair.
  EXPECT_EQ(moving, (std::vector<bool>{true, false}));
  app.RunFor(0.5, FRAME);
  // Each start has its end, in order and not interleaved, so a listener that locks on true and
  // frees on false ends up free.
  EXPECT_EQ(moving, (std::vector<bool>{true, false, true, false}));
  EXPECT_NEAR(td::Quaternion::Angle(door->transform()->GetLocalRotation(), td::Quaternion::Identity()), 0, 0.01f);

  part->SwitchOpenedState();
  app.RunFor(0.1, FRAME);
  // Disabling half-way also reports the end of the movement. Without that a button locked by it
  // would stay locked.
  part->SetEnabled(false);
  EXPECT_EQ(moving.back(), false);
  EXPECT_FALSE(part->IsAnimating());
}

}  // namespace
}  // namespace game
