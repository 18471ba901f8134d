// SPDX-License-Identifier: MIT
// The towns' missions: a mission of every family from the town file, under the
// single-player content (so none in a multiplayer room), offered on the maps, placed on a
// road clear of the gas stations and siren places, and a run that ends by its countdown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Missions/BoxesMission.h"
#include "game/Missions/DeliveryMission.h"
#include "game/Missions/FreightMissionController.h"
#include "game/Missions/GirlMission.h"
#include "game/Missions/ObjectTransportationMission.h"
#include "game/Missions/TupleMissionController.h"
#include "game/Missions/WheelsMission.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Missions/MissionManager.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/TownLayout.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// Metres a marker keeps from the town's other places, so their zones never overlap it.
constexpr float CLEARANCE = 15;

bool OnARoad(const TownLayout& town, td::Vector3 p) {
  for (const TownLayout::Road& r : town.roads) {
    const td::Vector3 d = p - r.box.centre;
    if (std::fabs(d.x) <= r.box.size.x / 2 && std::fabs(d.z) <= r.box.size.z / 2) return true;
  }
  return false;
}

float Across(td::Vector3 a, td::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Every place a mission of the town asks the player to drive to.
std::vector<td::Vector3> MissionPlaces(const TownLayout& town) {
  std::vector<td::Vector3> places;
  for (const TownLayout::MissionMarker& m : town.missionMarkers) {
    places.push_back(m.start.position);
    places.push_back(m.destination.centre);
  }
  for (const TownLayout::Convoy& c : town.convoys) {
    places.push_back(c.start.centre);
    places.push_back(c.destination.centre);
  }
  for (const TownLayout::PassengerRun& run : town.passengerRuns)
    for (const TownLayout::PassengerRoute& r : run.routes) {
      places.push_back(r.wait.position);
      places.push_back(r.destination.centre);
    }
  return places;
}

TEST(TownMissions, EachTownOffersEveryFamilyOnItsRoadsInSinglePlayerOnly) {
  struct Case {
    TarnScene level;
    const char* town;
  };
  for (const Case c : {Case{TarnScene::LEVEL_1, GameScenes::LEVEL_1}, Case{TarnScene::LEVEL_2, GameScenes::LEVEL_2}}) {
    for (GameType type : {GameType::FREE_RIDE, GameType::MULTIPLAYER_FREE_RIDE}) {
      SCOPED_TRACE(std::string(c.town) + " " + GameTypeName(type));
      Game g(std::make_shared<td::net::LocalRoomServer>());
      td::Application::Scope scope(g.app);
      g.OpenLevel(c.level, type);
      g.Frames(1);
      const auto town = TownLayout::Of(g.app, c.town);
      const auto missions = g.app.FindObjectsOfType<Mission>();
      const auto convoys = g.app.FindObjectsOfType<TupleMissionController>();
      if (type == GameType::MULTIPLAYER_FREE_RIDE) {
        EXPECT_TRUE(missions.empty());
        EXPECT_TRUE(convoys.empty());
        continue;
      }
      EXPECT_EQ(g.app.FindObjectsOfType<DeliveryMission>().size(), 1u);
      EXPECT_EQ(g.app.FindObjectsOfType<CaseTransportationMission>().size(), 1u);
      // The case kind is an object kind too.
      EXPECT_EQ(g.app.FindObjectsOfType<ObjectTransportationMission>().size(), 2u);
      EXPECT_EQ(g.app.FindObjectsOfType<BoxesMission>().size(), 1u);
      EXPECT_EQ(g.app.FindObjectsOfType<WheelsMission>().size(), 1u);
      EXPECT_EQ(g.app.FindObjectsOfType<FreightMissionController>().size(), 1u);
      EXPECT_EQ(g.app.FindObjectsOfType<GirlMission>().size(), 1u);
      ASSERT_EQ(convoys.size(), 1u);
      EXPECT_EQ(convoys[0]->cars.size(), town->convoys[0].cars.size());

      auto* manager = g.app.FindObjectOfType<MissionManager>();
      ASSERT_NE(manager, nullptr);
      EXPECT_EQ(manager->missions.size(), missions.size());
      for (Mission* m : missions) {
        SCOPED_TRACE(m->gameObject()->GetName());
        EXPECT_EQ(m->GetState(), Mission::State::AVAILABLE);
        EXPECT_DOUBLE_EQ(m->lockMinutesAfterComplete, 30);
        td::Transform* start = m->transform()->Find("StartMarker");
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->gameObject()->IsActiveInHierarchy());
        EXPECT_NE(start->gameObject()->GetComponent<MapProjectable>(), nullptr);
      }
      for (td::Vector3 place : MissionPlaces(*town)) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.z);
        EXPECT_TRUE(OnARoad(*town, place));
        for (td::Vector3 station : town->gasStations) EXPECT_GT(Across(station, place), CLEARANCE);
        for (td::Vector3 siren : town->sirenPlaces) EXPECT_GT(Across(siren, place), CLEARANCE);
      }
    }
  }
}

TEST(TownMissions, ADeliveryThatRunsOutOfTimeFailsWithoutPayingAndLetsTheArrowGo) {
  Game g;
  td::Application::Scope scope(g.app);
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE);
  g.Frames(1);
  auto* delivery = g.app.FindObjectOfType<DeliveryMission>();
  ASSERT_NE(delivery, nullptr);
  auto* arrow = g.app.FindObjectOfType<NavigationTransform>();
  ASSERT_NE(arrow, nullptr);
  auto* money = g.app.FindObjectOfType<PlayerMoney>();
  const int before = money->Money();

  delivery->Arrive();  // the destination is not the goal of an available mission
  EXPECT_EQ(delivery->GetState(), Mission::State::AVAILABLE);

  PlayerPrefs::SetInt(delivery->missionID + "_tutorial", 1);
  delivery->StartMission();
  EXPECT_EQ(arrow->Target(), delivery->destination->transform());
  // Each half-second wait ends on the first frame at or after it: a little longer in all.
  g.Seconds(delivery->missionTime * 1.1);

  EXPECT_EQ(delivery->GetState(), Mission::State::CLOSED);
  EXPECT_TRUE(g.app.GetLog().Contains("Mission [" + delivery->gameObject()->GetName() + "] : Finish False"));
  EXPECT_EQ(money->Money(), before);
  EXPECT_EQ(arrow->Target(), nullptr);
  EXPECT_FLOAT_EQ(delivery->timeLeft, 0);
  EXPECT_NE(delivery->LastFinishedDate(), 0);
}

TEST(TownMissions, TheCountdownLabelShowsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* label;
  };
  const Case cases[] = {{120, "2:00"}, {119.5f, "1:59"}, {65, "1:05"}, {0, "0:00"}, {-1, "0:00"}, {NAN, "0:00"}};
  for (const Case& c : cases) EXPECT_EQ(DeliveryMission::TimeLabel(c.seconds), c.label) << c.seconds;
}

}  // namespace
}  // namespace game::test
