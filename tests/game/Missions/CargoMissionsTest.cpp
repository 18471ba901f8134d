// SPDX-License-Identifier: MIT
// The cargo kinds as the first town places them, driven through their public operations:
// the trunk rules, the destination, the reward and the lock, and the faults they must not
// have (a foreign car's trunk, a car without a trunk, a mission that went away still
// listening, a start dialog wired twice).

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Car/BehaviourEvents.h"
#include "game/Car/BehaviourHolder.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Indicators.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/TrunkController.h"
#include "game/Missions/BoxesMission.h"
#include "game/Missions/FreightMissionController.h"
#include "game/Missions/ObjectTransportationMission.h"
#include "game/Missions/WheelsMission.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerMoney.h"
#include "game/scenes/CarRecipes.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using Event = BehaviourEvents::Event;

// Plays the cargo missions of one loaded level by calling the operations that the car, the lid and
// the dialogs would call. A test starts a mission, sends lid events for the player's car, captures
// goods and finishes the run, and reads money, arrow, hint and trunk contents back in between. All
// of it acts on the one game the fixture opens, so the steps of a test build on each other. A
// second run within a test therefore needs a reset before its start.
class CargoLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE);
    g.Frames(1);
  }

  // The id is the object's name in the level; the expectation prints it when the object, or a
  // component of that kind on it, is not found.
  template <class Kind>
  Kind& Get(const char* id) {
    td::GameObject* go = g.app.FindObjectByName(id, true);
    Kind* kind = go ? go->GetComponent<Kind>() : nullptr;
    EXPECT_NE(kind, nullptr) << id;
    return *kind;
  }
  // Looked up from the car at each call instead of being kept, because one test destroys the
  // controller. That test makes no further call to this after the destruction.
  TrunkController& Trunk() { return *g.Car()->GetComponentInChildren<TrunkController>(true); }
  // The player's trunk lid reports opening or closing, as its motion does.
  void Lid(Event e) { BehaviourEvents::OnBehaviourEvent(e, g.Car()->transform()->Find(CarChildren::TRUNK)->gameObject()); }
  // Tests compare this with a balance read just before the finish, so they do not depend on what
  // the profile starts with.
  int Money() { return g.app.FindObjectOfType<PlayerMoney>()->Money(); }
  // An empty reference counts as not shown, so a panel the level leaves unset does not break the
  // check.
  bool Shown(const td::Ref<td::GameObject>& go) { return go.Get() && go->IsActiveSelf(); }
  bool HintShown() { return g.Gui().popupObject->IsActiveSelf(); }
  void HideHint() { g.Gui().popupObject->SetActive(false); }
  static bool Tappable(td::GameObject& go) { return go.GetComponentInChildren<InteractiveObject>(true)->IsEnabled(); }
  td::Transform* ArrowTarget() { return g.app.FindObjectOfType<NavigationTransform>()->Target(); }

  Game g;
  // Must stay below g: it is built from g.app, and members are constructed in the order of
  // declaration and destroyed in reverse.
  td::Application::Scope scope{g.app};
};

TEST_F(CargoLevel, AnObjectGoesIntoTheOpenTrunkOnlyAndIsPaidOnceOnArrival) {
  auto& m = Get<ObjectTransportationMission>("object_parcel");
  td::GameObject& parcel = *m.targetTransform->gameObject();
  td::GameObject& destination = *m.endTriggerTransform->gameObject();
  EXPECT_FALSE(m.OnObjectCaptured());  // not running
  EXPECT_FALSE(Tappable(parcel));

  m.StartMission();
  EXPECT_TRUE(Trunk().HighlightOn());
  EXPECT_TRUE(Tappable(parcel));
  EXPECT_FALSE(destination.IsActiveSelf());
  EXPECT_FALSE(m.OnObjectCaptured());  // the trunk is closed: the hint instead
  EXPECT_TRUE(HintShown());
  // The refused capture must leave no mark, or the accepted one further down would count as a
  // second parcel.
  EXPECT_FALSE(m.objectPickedUp);
  Lid(Event::TRUNK_OPEN);
  EXPECT_FALSE(Trunk().HighlightOn());
  Lid(Event::TRUNK_CLOSE);
  EXPECT_TRUE(Trunk().HighlightOn());  // still nothing loaded
  Lid(Event::TRUNK_OPEN);

  // Fatal, since everything below describes a loaded trunk.
  ASSERT_TRUE(m.OnObjectCaptured());
  EXPECT_EQ(Trunk().Items().size(), 1u);
  EXPECT_TRUE(destination.IsActiveSelf());
  EXPECT_EQ(ArrowTarget(), destination.transform());
  Lid(Event::TRUNK_CLOSE);
  EXPECT_FALSE(Trunk().HighlightOn());  // loaded: nothing more to ask

  // The first finish closes the mission, so the second finds nothing running. The balance must
  // grow by 5000 once, not by 10000.
  const int before = Money();
  m.FinishIfRunning(true);
  m.FinishIfRunning(true);  // a second collider of the car in the same zone
  EXPECT_EQ(Money(), before + 5000);
  EXPECT_EQ(m.rewardText->text, "5000");
  EXPECT_TRUE(Shown(m.finishUI));
  EXPECT_FALSE(Shown(m.failUI));
  EXPECT_EQ(m.GetState(), Mission::State::CLOSED);
  // The end of a run also queues the reopening, empties the trunk, stops listening to the lid and
  // clears the arrow and the timer. Anything left behind would show up in the next run or in
  // another mission that uses the same trunk.
  EXPECT_TRUE(m.IsResetPending());
  EXPECT_TRUE(Trunk().Items().empty());
  EXPECT_FALSE(Trunk().HighlightOn());
  EXPECT_FALSE(m.ListensToTrunk());
  EXPECT_EQ(ArrowTarget(), nullptr);
  EXPECT_EQ(m.timerText->text, "");
}

TEST_F(CargoLevel, ACaseGoesInWithTheTrunkClosedAndNeverAsksForIt) {
  auto& m = Get<CaseTransportationMission>("case_documents");
  // No lid event is sent in this test at all: the capture has to succeed with the trunk as the
  // level leaves it, without highlight, listener or hint.
  m.StartMission();
  EXPECT_FALSE(Trunk().HighlightOn());
  EXPECT_FALSE(m.ListensToTrunk());
  ASSERT_TRUE(m.OnObjectCaptured());
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(m.endTriggerTransform->gameObject()->IsActiveSelf());
}

TEST_F(CargoLevel, BoxesFollowTheLidAndTheLastOneOpensTheDestination) {
  auto& m = Get<BoxesMission>("boxes_market");
  ASSERT_EQ(m.boxes.size(), 3u);
  // A box without its highlight is still loaded like the others.
  g.app.Destroy(m.boxes[1]->GetComponent<EmissiveIndicator>());
  // A frame passes so that the indicator is gone before the mission starts and goes through its
  // boxes.
  g.Frames(1);
  td::GameObject& destination = *m.endTriggerTransform->gameObject();

  m.StartMission();
  // Adds each box's enabled flag as 0 or 1, so 3 means that all of them can be tapped and 0 that
  // none can.
  auto boxesTappable = [&] {
    int n = 0;
    for (auto& box : m.boxes) n += box->IsEnabled();
    return n;
  };
  EXPECT_EQ(boxesTappable(), 0);
  EXPECT_TRUE(Trunk().HighlightOn());
  Lid(Event::TRUNK_OPEN);
  EXPECT_EQ(boxesTappable(), 3);
  EXPECT_TRUE(m.boxes[0]->GetComponent<EmissiveIndicator>()->IsEnabled());
  EXPECT_FALSE(Trunk().HighlightOn());
  Lid(Event::TRUNK_CLOSE);
  EXPECT_EQ(boxesTappable(), 0);
  EXPECT_TRUE(Trunk().HighlightOn());
  // Refused with the lid closed and not counted: the three captures that follow bring the count to
  // exactly 3.
  EXPECT_FALSE(m.OnBoxCaptured());
  Lid(Event::TRUNK_OPEN);

  // Two of three boxes are not enough for the destination; it appears with the capture that makes
  // the count equal to the number of boxes.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(m.OnBoxCaptured());
  EXPECT_FALSE(destination.IsActiveSelf());
  ASSERT_TRUE(m.OnBoxCaptured());
  EXPECT_EQ(m.CurrentCount(), 3);
  EXPECT_TRUE(destination.IsActiveSelf());
  EXPECT_EQ(ArrowTarget(), destination.transform());
  Lid(Event::TRUNK_CLOSE);
  EXPECT_FALSE(Trunk().HighlightOn());  // all loaded

  const int before = Money();
  m.FinishIfRunning(true);
  EXPECT_EQ(Money(), before + 5000);
  m.ResetMission();
  EXPECT_EQ(m.CurrentCount(), 0);
  EXPECT_EQ(boxesTappable(), 0);
}

TEST_F(CargoLevel, AFullTrunkRefusesMoreGoods) {
  auto& m = Get<BoxesMission>("boxes_market");
  m.StartMission();
  Lid(Event::TRUNK_OPEN);
  // Takes up all places behind the mission's back, so its own count stays at 0 while the trunk is
  // full. The mission has to ask the trunk for room and cannot rely on the number of its boxes.
  for (int i = 0; i < CarRecipes::TRUNK_ITEMS; ++i) Trunk().PutNext();
  EXPECT_EQ(Trunk().PutNext(), nullptr);
  EXPECT_FALSE(m.OnBoxCaptured());
  EXPECT_EQ(m.CurrentCount(), 0);
}

TEST_F(CargoLevel, TrunkEventsOfAnotherCarOrOfNoCarChangeNothing) {
  auto& m = Get<BoxesMission>("boxes_market");
  td::GameObject& other = *g.app.FindObjectByName("ConvoyCar0", true);
  td::GameObject* loose = g.app.CreateGameObject("LooseLid");
  m.StartMission();
  // The null needs its cast: the list's element type is deduced, and a bare nullptr beside object
  // pointers would not compile.
  for (td::GameObject* sender : {&other, loose, static_cast<td::GameObject*>(nullptr)}) {
    BehaviourEvents::OnBehaviourEvent(Event::TRUNK_OPEN, sender);
    // Had the sender passed for the player's lid, the box would be tappable now and the highlight
    // out.
    EXPECT_FALSE(m.boxes[0]->IsEnabled());
    EXPECT_TRUE(Trunk().HighlightOn());
  }
  // With no car of the player at the start, a sender that belongs to no car is not the
  // player's car either.
  m.HideMission();
  m.ResetMission();
  // Now neither the mission nor the loose lid has a car. A plain comparison of the two would find
  // null equal to null and enable the boxes.
  g.Controller().carController = nullptr;
  m.StartMission();
  BehaviourEvents::OnBehaviourEvent(Event::TRUNK_OPEN, loose);
  EXPECT_FALSE(m.boxes[0]->IsEnabled());
}

TEST_F(CargoLevel, ACarWithoutATrunkOrItsHolderIsRefusedSilently) {
  auto& m = Get<ObjectTransportationMission>("object_parcel");
  // No holder: the trunk counts as closed, whatever its lid says.
  g.app.Destroy(g.Car()->GetComponent<BehaviourHolder>());
  g.Frames(1);
  m.StartMission();
  Lid(Event::TRUNK_OPEN);
  EXPECT_FALSE(m.OnObjectCaptured());
  EXPECT_TRUE(HintShown());
  // Put away by hand, so that the check after the second attempt sees only what that attempt
  // shows.
  HideHint();
  // No trunk: nothing to load into and nothing to ask for.
  m.HideMission();
  m.ResetMission();
  // Removed between two runs, so the next start is the first to meet a car without a trunk.
  g.app.Destroy(&Trunk());
  g.Frames(1);
  m.StartMission();
  EXPECT_FALSE(m.OnObjectCaptured());
  EXPECT_FALSE(HintShown());
  // Ending the run would normally empty the trunk; with none there it still has to reach the
  // closed state.
  m.FinishIfRunning(false);
  EXPECT_EQ(m.GetState(), Mission::State::CLOSED);
}

TEST_F(CargoLevel, AMissionThatIsDisabledStopsHearingTrunks) {
  auto& m = Get<ObjectTransportationMission>("object_parcel");
  m.StartMission();
  ASSERT_TRUE(m.ListensToTrunk());
  m.SetEnabled(false);
  EXPECT_FALSE(m.ListensToTrunk());
  Lid(Event::TRUNK_OPEN);  // heard by nobody that went away
  auto& boxes = Get<BoxesMission>("boxes_market");
  boxes.StartMission();
  ASSERT_TRUE(boxes.ListensToTrunk());
  g.app.Destroy(boxes.gameObject());
  g.Frames(1);
  // No expectation follows: the check is that the event can be delivered after the listening
  // mission was destroyed. A listener left registered would be called on an object that is gone.
  Lid(Event::TRUNK_CLOSE);
}

TEST_F(CargoLevel, WheelsPayPerWheelAndTheStartDialogStartsOnce) {
  auto& m = Get<WheelsMission>("wheels_lift");
  ASSERT_EQ(m.wheels.size(), 4u);
  td::Button& startOk = *m.startDialog->okButton;
  td::Button& endOk = *m.endDialog->okButton;
  // The pay is 1500 for each wheel, so 2 wheels give 3000. The round with none runs second: it
  // must pay 0, show "0" and not an empty label, and keep no wheel from the round before.
  struct Case {
    int wheels;
    int paid;
    const char* label;
  };
  for (const Case c : {Case{2, 3000, "3000"}, Case{0, 0, "0"}}) {
    SCOPED_TRACE(c.wheels);
    m.ResetMission();
    // The car's several colliders enter the start zone one after another.
    m.OnCarEnter();
    m.OnCarEnter();
    EXPECT_TRUE(m.startDialog->gameObject()->IsActiveSelf());
    // The log keeps the lines of earlier rounds, so the difference is checked. One press after two
    // entries must give one start; a dialog wired at both entries would give two.
    const size_t startsBefore = g.app.GetLog().Count("Mission [wheels_lift] : Start");
    startOk.Press();
    EXPECT_EQ(g.app.GetLog().Count("Mission [wheels_lift] : Start"), startsBefore + 1);
    ASSERT_EQ(m.GetState(), Mission::State::RUNNING);
    EXPECT_FALSE(m.StartWired());
    for (auto& w : m.wheels) EXPECT_TRUE(Tappable(*w->gameObject()));
    Lid(Event::TRUNK_OPEN);
    for (int i = 0; i < c.wheels; ++i) {
      // Taking a wheel swaps two objects: the one lying in the world goes and its copy in the
      // captured place appears.
      m.wheels[i]->OnInteract();
      EXPECT_FALSE(m.wheels[i]->wheel->IsActiveSelf());
      EXPECT_TRUE(m.wheels[i]->capturedWheel->IsActiveSelf());
    }
    EXPECT_EQ(m.CurrentCount(), c.wheels);
    if (c.wheels > 0) {
      EXPECT_EQ(ArrowTarget(), m.endTriggerTransform.Get());
    }
    const int before = Money();
    m.endDialog->gameObject()->SetActive(true);  // what the destination zone does
    endOk.Press();
    EXPECT_EQ(m.GetState(), Mission::State::CLOSED);
    EXPECT_EQ(Money(), before + c.paid);
    EXPECT_EQ(m.rewardText->text, c.label);
    // The dialog is opened again by hand, so that a finish still wired to its button would have a
    // chance to pay twice.
    m.endDialog->gameObject()->SetActive(true);
    endOk.Press();  // its finish is unwired with the end of the run
    EXPECT_EQ(Money(), before + c.paid);
  }
  // Leaving the start zone takes the offer back.
  m.ResetMission();
  m.OnCarEnter();
  m.OnCarExit();
  EXPECT_FALSE(m.startDialog->gameObject()->IsActiveSelf());
  // The button can still be pressed from code while its dialog is hidden, so this shows that
  // leaving also removed the start and not just the panel.
  startOk.Press();
  EXPECT_EQ(m.GetState(), Mission::State::AVAILABLE);
}

TEST_F(CargoLevel, AFreightRunFillsTheTankAndALateOneFailsLockedWithoutIt) {
  auto& m = Get<FreightMissionController>("freight_depot");
  Gasoline& tank = *g.Car()->GetComponent<Gasoline>();
  // Well below full, so that a refill can be told from a tank left alone.
  tank.gasoline = 30;
  const int before = Money();
  m.StartMission();
  EXPECT_EQ(ArrowTarget(), m.endTrigger.Get());
  m.FinishIfRunning(true);
  EXPECT_FLOAT_EQ(tank.gasoline, Gasoline::FULL);
  // This kind pays in fuel: the balance stays as it was.
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(Shown(m.successUI));
  EXPECT_EQ(ArrowTarget(), nullptr);

  m.ResetMission();
  tank.gasoline = 30;
  // Set before the start, from which the countdown runs. Three seconds are played for a limit of
  // two, so the mission fails by itself without a call to finish.
  m.missionTime = 2;
  m.StartMission();
  g.Seconds(3);
  EXPECT_EQ(m.GetState(), Mission::State::CLOSED);
  EXPECT_TRUE(Shown(m.failUI));
  EXPECT_FALSE(Shown(m.successUI));
  // An upper bound is enough: the level runs for three seconds, and all that matters is that the
  // tank was not filled.
  EXPECT_LT(tank.gasoline, 31);
  EXPECT_TRUE(m.IsResetPending());
  EXPECT_EQ(m.timerText->text, "");
}

}  // namespace
}  // namespace game::test
