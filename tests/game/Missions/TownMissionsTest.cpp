// The towns' missions: a delivery per mission marker of the town file, under the
// single-player content (so none in a multiplayer room), placed on a road clear of the
// gas stations and siren places, and a run that ends by its countdown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Missions/DeliveryMission.h"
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

TEST(TownMissions, EachTownOffersADeliveryPerMarkerInSinglePlayerOnly) {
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
      ASSERT_FALSE(town->missionMarkers.empty());
      const auto deliveries = g.app.FindObjectsOfType<DeliveryMission>();
      if (type == GameType::MULTIPLAYER_FREE_RIDE) {
        EXPECT_TRUE(deliveries.empty());
        continue;
      }
      auto* manager = g.app.FindObjectOfType<MissionManager>();
      ASSERT_NE(manager, nullptr);
      EXPECT_EQ(manager->missions.size(), town->missionMarkers.size());
      ASSERT_EQ(deliveries.size(), town->missionMarkers.size());
      for (size_t i = 0; i < deliveries.size(); ++i) {
        const TownLayout::MissionMarker& marker = town->missionMarkers[i];
        DeliveryMission& d = *deliveries[i];
        SCOPED_TRACE(marker.id);
        EXPECT_EQ(d.gameObject()->GetName(), marker.id);
        EXPECT_EQ(d.GetState(), Mission::State::AVAILABLE);
        EXPECT_TRUE(g.app.FindObjectByName("StartMarker")->IsActiveInHierarchy());
        EXPECT_FALSE(d.destination->IsActiveSelf());
        EXPECT_TRUE(OnARoad(*town, marker.start.position));
        EXPECT_TRUE(OnARoad(*town, marker.destination.centre));
        for (td::Vector3 place : town->gasStations) {
          EXPECT_GT(Across(place, marker.start.position), CLEARANCE);
          EXPECT_GT(Across(place, marker.destination.centre), CLEARANCE);
        }
        for (td::Vector3 place : town->sirenPlaces) {
          EXPECT_GT(Across(place, marker.start.position), CLEARANCE);
          EXPECT_GT(Across(place, marker.destination.centre), CLEARANCE);
        }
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
