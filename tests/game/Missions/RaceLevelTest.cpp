// SPDX-License-Identifier: MIT
// The races of the shipped towns: their gates stand on the roads, a level opened for a race
// runs it with the player's own car, and the car's colliders pass the gates.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CpController.h"
#include "game/Missions/RaceController.h"
#include "game/scenes/GameScenes.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/scenes/TownLayout.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// The least number of gates a layout may have. It is cast to size_t where it is compared, because
// a vector's size is unsigned.
constexpr int MIN_GATES = 5;

// Checks the ground plane only: height is ignored, and a point exactly on a box's edge counts as
// on the road. A road centred at x = 10 and 8 wide covers x from 6 to 14. A town with no roads
// gives false.
bool OnARoad(const TownLayout& town, td::Vector3 p) {
  for (const TownLayout::Road& road : town.roads) {
    const td::Vector3 half = road.box.size * 0.5f;
    if (std::abs(p.x - road.box.centre.x) <= half.x && std::abs(p.z - road.box.centre.z) <= half.z) return true;
  }
  return false;
}

// The layout count is compared exactly, so a layout added to or taken from a town's first race
// must be matched here.
const struct Town {
  TarnScene scene;
  const char* name;
  size_t layouts;  // of its first race
} TOWNS[] = {{TarnScene::LEVEL_1, GameScenes::LEVEL_1, 2}, {TarnScene::LEVEL_2, GameScenes::LEVEL_2, 1}};

TEST(RaceLevel, TheTownsRacesRunAlongTheirRoads) {
  Game g;
  td::Application::Scope scope(g.app);
  for (const Town& t : TOWNS) {
    SCOPED_TRACE(t.name);
    auto town = TownLayout::Of(g.app, t.name);
    // The next check indexes races[0], so an empty list has to end the test here.
    ASSERT_FALSE(town->races.empty());
    EXPECT_EQ(town->races[0].layouts.size(), t.layouts);
    for (const TownLayout::Race& race : town->races) {
      EXPECT_TRUE(OnARoad(*town, race.start.position)) << race.name << " starts off the road";
      EXPECT_TRUE(OnARoad(*town, race.zone.centre)) << race.name << "'s zone is off the road";
      for (const auto& gates : race.layouts) {
        EXPECT_GE(gates.size(), static_cast<size_t>(MIN_GATES)) << race.name;
        for (size_t k = 0; k < gates.size(); ++k)
          EXPECT_TRUE(OnARoad(*town, gates[k].pose.position)) << race.name << " gate " << k;
      }
    }
  }
}

// Puts the player's car on a point as a driver would leave it there.
void PutCar(Game& g, td::Vector3 at, float yaw) {
  td::Transform* car = g.Controller().GetPlayerCar();
  const td::Quaternion rotation = td::Quaternion::Euler(0, yaw, 0);
  car->SetPositionAndRotation(at, rotation);
  auto* body = car->gameObject()->GetComponent<td::Rigidbody>();
  // The body gets the same pose as the transform, so neither is left at the old place. Clearing
  // the velocity keeps speed gathered before the move from carrying the car off the point.
  body->SetPosition(at);
  body->SetRotation(rotation);
  body->SetVelocity(td::Vector3::Zero());
}

TEST(RaceLevel, ALevelOpenedForARaceRunsItWithThePlayersCar) {
  for (const Town& t : TOWNS) {
    SCOPED_TRACE(t.name);
    Game g;
    g.OpenLevel(t.scene, GameType::RACE, 0);
    g.Frames(2);
    td::Application::Scope scope(g.app);
    auto* race = g.app.FindObjectOfType<RaceController>();
    ASSERT_NE(race, nullptr);
    // The std::string makes this a comparison of text; EXPECT_EQ on two C strings would compare
    // their addresses.
    EXPECT_EQ(RaceController::StateName(race->state), std::string("COUNTDOWN"));
    const TownLayout::Race& data = TownLayout::Of(g.app, t.name)->races[0];
    EXPECT_LT(td::Vector3::Distance(g.Controller().GetPlayerCar()->GetPosition(), data.start.position), 0.5f);
    EXPECT_FALSE(g.Car()->canControl) << "held through the countdown";
    // The extra tenth of a second carries the run past the frame on which the countdown ends.
    g.Seconds(RaceController::COUNTDOWN_SECONDS + 0.1);
    EXPECT_EQ(RaceController::StateName(race->state), std::string("RUNNING"));
    EXPECT_TRUE(g.Car()->canControl);
    EXPECT_EQ(g.Car()->handbrakeInput, 0);
    // A null target is read as an empty name, so a missing arrow target fails the check instead of
    // being dereferenced.
    const td::Transform* arrowTarget = race->navigator->Target();
    EXPECT_EQ(arrowTarget ? arrowTarget->gameObject()->GetName() : "", "Gate0") << "the route arrow leads to the gate";

    // One lap of the first layout, the car put on each gate in turn.
    for (const TownLayout::RaceGate& gate : data.layouts[0]) {
      // The car is set 0.6 m above the gate's point and turned to the gate's own yaw. The 0.2 s
      // that follow give the gate frames in which to notice the car before it is moved on.
      PutCar(g, gate.pose.position + td::Vector3(0, 0.6f, 0), gate.pose.yaw);
      g.Seconds(0.2);
    }
    // One full pass over the gates leaves the counter at 2, so it names the lap under way and not
    // the number of laps finished.
    EXPECT_EQ(race->lap, 2);
    EXPECT_GT(race->lastLapTime, 0);
  }
}

TEST(RaceLevel, AMultiplayerFreeRideHasNoRaces) {
  Game g(std::make_shared<td::net::LocalRoomServer>());
  g.OpenLevel(TarnScene::LEVEL_1, GameType::MULTIPLAYER_FREE_RIDE);
  g.Frames(2);
  // The race object still exists in a multiplayer level. The check is on the whole hierarchy, so a
  // switched-off parent is enough to hide the race.
  EXPECT_FALSE(g.Find("Race0")->IsActiveInHierarchy());
}

TEST(RaceLevel, AFreeRideShowsNoTrackUntilARaceStarts) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(2);
  td::Application::Scope scope(g.app);
  auto* race = g.app.FindObjectOfType<RaceController>();
  EXPECT_EQ(RaceController::StateName(race->state), std::string("IDLE"));
  // Each layout's own flag is read, so a layout left on under a hidden parent would still be
  // caught.
  for (const CpController* track : g.app.FindObjectsOfType<CpController>())
    for (const auto& layout : track->levels) EXPECT_FALSE(layout->IsActiveSelf());
  EXPECT_FALSE(g.Find("RaceOfferPanel")->IsActiveSelf());
  EXPECT_FALSE(g.Find("RaceHud")->IsActiveSelf());
  race->ShowRaceStart("Cross sprint");
  EXPECT_EQ(race->navigator->Target(), g.Find("Race0")->GetComponentInChildren<RaceInfo>()->transform());

  // The second layout, chosen on the zone's panel, is the one raced.
  const TownLayout::Race& data = TownLayout::Of(g.app, GameScenes::LEVEL_1)->races[0];
  // The offer comes from the car being in the zone, so frames must run after the move before the
  // panel is checked.
  PutCar(g, data.zone.centre, 0);
  g.Frames(3);
  EXPECT_TRUE(g.Find("RaceOfferPanel")->IsActiveSelf());
  EXPECT_TRUE(g.Find("BtnRaceTrack")->IsActiveSelf()) << "this race has two layouts";
  // Moves the choice from layout 0 to layout 1 and shows that layout while the car is still in the
  // zone.
  race->OnBtnNextTrack();
  const CpController* chosen = RaceController::TrackOf(*race->offered);
  EXPECT_TRUE(chosen->levels[1]->IsActiveSelf());
  PutCar(g, data.start.position + td::Vector3(0, 0.6f, 0), 0);
  g.Frames(3);
  EXPECT_FALSE(chosen->levels[1]->IsActiveSelf()) << "leaving the zone takes the chosen layout away";
  EXPECT_EQ(chosen->indexCurrentLevel, 1) << "but keeps the choice";
  // Back in the zone, the race is on offer again before the start button is pressed, and the
  // earlier choice of layout 1 has to survive the round trip.
  PutCar(g, data.zone.centre, 0);
  g.Frames(3);
  race->OnBtnStartRace();
  g.Seconds(RaceController::COUNTDOWN_SECONDS + 0.1);
  const CpController* track = RaceController::TrackOf(*race->race);
  EXPECT_EQ(track->indexCurrentLevel, 1);
  EXPECT_EQ(track->Chain()->NextGate(), "Gate0");
  // The gate count ties the running chain to the data of layout 1; the name Gate0 alone would fit
  // either layout.
  EXPECT_EQ(track->Chain()->checkpoints.size(), data.layouts[1].size());
}

}  // namespace
}  // namespace game::test
