// SPDX-License-Identifier: MIT
// The gate chain, the race zone and the track switch: what they report to the main object,
// whom they count, and that a chain or a track that cannot be raced is an error, not a crash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/Missions/RaceTrackFixture.h"

namespace game::test {

// Takes the progress messages on the main object, as the race controller does.
class ProgressJournal : public td::Behaviour {
  TD_TYPE(ProgressJournal, td::Behaviour)

 public:
  // The strings are the message names by which the chain reaches this object, and they differ from
  // the C++ names. Renaming a method is harmless, while changing a string cuts the journal off.
  static void Register(td::TypeBuilder<ProgressJournal>& t) {
    t.Method("CheckpointTriggered", &ProgressJournal::Checkpoint);
    t.Method("FinishLineTriggered", &ProgressJournal::Finish);
  }
  // The count arrives as text. Message and count go into one line, so comparing the whole list
  // checks the kinds, the numbers and the order together.
  void Checkpoint(std::string count) { lines.push_back("CheckpointTriggered " + count); }
  void Finish(std::string count) { lines.push_back("FinishLineTriggered " + count); }

  std::vector<std::string> lines;
};

namespace {

class CheckpointsTest : public RaceTrackTest {
 protected:
  void SetUp() override {
    // The base comes first because main is used right below, and the journal's type is registered
    // before a component of it is added.
    RaceTrackTest::SetUp();
    td::RegisterType<ProgressJournal>();
    journal = main->AddComponent<ProgressJournal>();
  }
  // The names of the chain's active gates.
  static std::vector<std::string> ActiveGates(const Checkpoints& chain) {
    std::vector<std::string> out;
    for (const auto& gate : chain.checkpoints)
      if (gate->gameObject()->IsActiveSelf()) out.push_back(gate->gameObject()->GetName());
    return out;
  }

  // Belongs to the main object, not to the fixture.
  ProgressJournal* journal = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(CheckpointsTest, ThreeGatesReportOneTwoAndTheFinishWithThree) {
  // The list holds one gate count per layout: {3} is a track with a single layout of three gates,
  // {2, 3} one with two layouts.
  RaceTrack race = MakeRace("Loop", {3});
  race.track->SetLevel(0);
  Frames();
  Checkpoints& chain = *race.chains[0];
  EXPECT_EQ(ActiveGates(chain), Lines{"Gate0"});

  // The arguments are the layout and the gate, both from zero. Gate 1 is still switched off here,
  // so driving through it must neither report nor advance the chain.
  Pass(0, 1);
  EXPECT_TRUE(journal->lines.empty()) << "an inactive gate is no gate";
  Pass(0, 0);
  EXPECT_EQ(journal->lines, Lines{"CheckpointTriggered 1"});
  EXPECT_EQ(ActiveGates(chain), Lines{"Gate1"});
  EXPECT_TRUE(chain.checkpoints[0]->gameObject()->GetComponent<Checkpoint>()->isTriggered);
  Pass(0, 1);
  Pass(0, 2);
  // Reports count from one: gate index 0 sends 1. The last gate sends the finish message in place
  // of a checkpoint message, not in addition to it.
  EXPECT_EQ(journal->lines, (Lines{"CheckpointTriggered 1", "CheckpointTriggered 2", "FinishLineTriggered 3"}));
  EXPECT_TRUE(ActiveGates(chain).empty());
  EXPECT_EQ(chain.countFindedCheckpoints, 3) << "the chain does not reset itself";

  // After the finish the count stays at 3 and no gate is active until this call, which also clears
  // the gates' triggered marks. Without it a second race on the chain would have nothing to drive
  // through.
  chain.Restart();
  EXPECT_EQ(chain.countFindedCheckpoints, 0);
  EXPECT_EQ(ActiveGates(chain), Lines{"Gate0"});
  EXPECT_FALSE(chain.checkpoints[0]->gameObject()->GetComponent<Checkpoint>()->isTriggered);
}

// Only a collider tagged "Player" on a counted layer passes a gate or enters a zone.
TEST_F(CheckpointsTest, OnlyThePlayersColliderOnACountedLayerCounts) {
  constexpr int CAR_LAYER = 9;
  struct Case {
    const char* name;
    const char* tag;
    int layer;
    bool counts;
  };
  // The first two rows each break one condition, the tag or the layer. The row that counts stays
  // last: it uses up Gate0, and a row after it would find that gate inactive.
  const Case cases[] = {{"untagged", "Untagged", CAR_LAYER, false},
                        {"tagged, on another layer", Constants::PLAYER_TAG, 3, false},
                        {"the player's car", Constants::PLAYER_TAG, CAR_LAYER, true}};
  RaceTrack race = MakeRace("Loop", {3});
  // Layers are a bit mask: 1 << 9 admits layer 9 alone, so the car on layer 3 is ignored by zone
  // and gate alike.
  race.info->layers = 1 << CAR_LAYER;
  race.chains[0]->checkpoints[0]->gameObject()->GetComponent<Checkpoint>()->layers = 1 << CAR_LAYER;
  int entered = 0, left = 0;
  // Adds 1 only when the event carries this very zone, so an event with another zone would leave
  // the count at 0.
  race.info->onRaceEnter.AddListener([&](RaceInfo& i) { entered += &i == race.info; });
  race.info->onRaceExit.AddListener([&](RaceInfo& i) { left += &i == race.info; });
  race.track->SetLevel(0);
  Frames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car->SetTag(c.tag);
    car->SetLayer(c.layer);
    journal->lines.clear();
    entered = left = 0;
    // Into the zone and out again, with frames after each move, because entering and leaving are
    // noticed only while the game runs.
    car->transform()->SetPosition({0, 0, -30});
    Frames();
    Park();
    Frames();
    EXPECT_EQ(entered, c.counts ? 1 : 0);
    EXPECT_EQ(left, c.counts ? 1 : 0);
    Pass(0, 0);
    EXPECT_EQ(journal->lines.size(), c.counts ? 1u : 0u);
  }
}

TEST_F(CheckpointsTest, AZoneAtItsDefaultsShowsRaceAndThreeLaps) {
  WorldKit world(app);
  td::GameObject* zone = world.Object("Zone");
  auto* info = zone->AddComponent<RaceInfo>();
  auto* name = world.Object("Name", zone)->AddComponent<td::Text>();
  auto* laps = world.Object("Laps", zone)->AddComponent<td::Text>();
  auto* preview = world.Object("Preview", zone)->AddComponent<td::Image>();
  info->nameText = name;
  info->lapsText = laps;
  // All widgets are set before the first frames, during which the zone writes its name, laps and
  // picture into them.
  info->previewImage = preview;
  info->previewSprite = td::Sprite::FromTexture(std::make_shared<td::Texture2D>(4, 4));
  Frames();
  EXPECT_EQ(name->text, "Race");
  EXPECT_EQ(laps->text, "3");
  EXPECT_EQ(preview->sprite, info->previewSprite);

  // Only the name label is given to the panel; its other widgets stay unset and must not be
  // needed.
  auto* holder = world.Object("Panel")->AddComponent<RaceInfoHolder>();
  holder->raceNameText = world.Object("PanelName", holder->gameObject())->AddComponent<td::Text>();
  holder->SetRaceInfo(info);
  EXPECT_EQ(holder->raceNameText->text, "Race");
  // Null clears the reference but leaves the label alone, so the panel keeps showing the last
  // race.
  holder->SetRaceInfo(nullptr);
  EXPECT_EQ(holder->raceNameText->text, "Race") << "no race given writes nothing";
  EXPECT_EQ(holder->raceInfo.Get(), nullptr);
}

TEST_F(CheckpointsTest, TheTrackSwitchShowsOneLayoutAndForwardsToItsChain) {
  RaceTrack race = MakeRace("Two ways", {2, 3});
  // A child that is no layout, to show that the switch hides all its children and not just the
  // other layouts.
  td::GameObject* marker = app.CreateGameObject("Marker", race.track->transform());
  race.track->SetLevel(1);
  EXPECT_FALSE(race.layouts[0]->IsActiveSelf());
  EXPECT_TRUE(race.layouts[1]->IsActiveSelf());
  EXPECT_FALSE(marker->IsActiveSelf()) << "the switch's own children are hidden";
  EXPECT_EQ(race.track->Chain(), race.chains[1]);
  // Lets the chain that was just switched on run before it is triggered.
  Frames();
  race.track->CheckpointTriggered();
  EXPECT_EQ(race.chains[1]->countFindedCheckpoints, 1);
  EXPECT_EQ(journal->lines, Lines{"CheckpointTriggered 1"});

  race.track->SetLevel(0);
  EXPECT_TRUE(race.layouts[0]->IsActiveSelf());
  EXPECT_FALSE(race.layouts[1]->IsActiveSelf());
  EXPECT_EQ(race.track->indexCurrentLevel, 0);
}

TEST_F(CheckpointsTest, WithoutAMainObjectTheGatesStillAdvance) {
  // Done before the race is built, so no main object can be found by its tag. The journal stays on
  // the untagged object and would still record a message that got there some other way.
  main->SetTag("Untagged");
  RaceTrack race = MakeRace("Loop", {2});
  race.track->SetLevel(0);
  Frames();
  Pass(0, 0);
  EXPECT_EQ(race.chains[0]->countFindedCheckpoints, 1);
  EXPECT_EQ(race.chains[0]->NextGate(), "Gate1");
  EXPECT_TRUE(journal->lines.empty());
}

// Mend: a chain without gates, a layout index outside the track and a layout without its
// chain are scene errors, logged, and nothing breaks.
TEST_F(CheckpointsTest, AChainOrTrackThatCannotBeRacedIsAnErrorNotACrash) {
  // Layout 0 has no gates and layout 1 has two, so one track serves for both the empty chain and
  // the lost one.
  RaceTrack race = MakeRace("Broken", {0, 2});
  race.track->SetLevel(0);
  Frames();
  EXPECT_TRUE(app.GetLog().Contains("Checkpoints on 'Checkpoints' has no gates; the chain is ignored"));
  race.track->CheckpointTriggered();
  EXPECT_EQ(race.chains[0]->countFindedCheckpoints, 0);
  EXPECT_TRUE(journal->lines.empty());

  // One below the range, the first index past the two layouts, and one far out. All must leave
  // layout 0 chosen and active.
  for (int index : {-1, 2, 1000}) {
    SCOPED_TRACE(index);
    race.track->SetLevel(index);
    EXPECT_TRUE(app.GetLog().Contains("there is no track layout " + std::to_string(index) + " of 2"));
    EXPECT_EQ(race.track->indexCurrentLevel, 0);
    EXPECT_TRUE(race.layouts[0]->IsActiveSelf()) << "the layout stays as it is";
  }

  // The chain is found by the name of the layout's child, so renaming it loses the chain although
  // its component is still there. The trigger below then has no chain to go to and must do
  // nothing.
  race.chains[1]->gameObject()->SetName("Gates");
  race.track->SetLevel(1);
  EXPECT_TRUE(app.GetLog().Contains("the track layout 'Layout1' has no child named Checkpoints"));
  EXPECT_EQ(race.track->Chain(), nullptr);
  race.track->CheckpointTriggered();
  Frames();
  EXPECT_TRUE(journal->lines.empty());
}

}  // namespace
}  // namespace game::test
