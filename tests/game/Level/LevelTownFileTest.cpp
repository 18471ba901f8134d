// SPDX-License-Identifier: MIT
// A level's town comes from its layout file: what the file says is what the level holds,
// and a file that cannot be used is one Error naming the file (with the line and column of
// a refused field) while the level still opens, as the ground-only town.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/physics/Collider.h"
#include "game/Car/Indicators.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CpController.h"
#include "game/Missions/RaceInfo.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/TownLayout.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// The game's content with the first town's layout replaced (or removed, for null).
class TownContent {
 public:
  // Works on a full private copy of the content, so the shared directory is not changed. Process
  // id and counter keep the names apart, for example td-town-4711-0 and then td-town-4711-1, for
  // test processes running side by side and for several instances in one process.
  explicit TownContent(const char* layout)
      : dir_(std::filesystem::temp_directory_path() /
             ("td-town-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    std::filesystem::copy(TOWNDRIVE_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    // Binary mode writes the text byte for byte, so the line and column numbers the tests expect
    // match the file. The temporary stream is closed at the end of the statement, before a game
    // reads the file.
    if (layout) std::ofstream(File(), std::ios::binary) << layout;
    else std::filesystem::remove(File());
  }
  // The error_code overload reports a failed removal instead of throwing, as an exception leaving
  // a destructor would end the process.
  ~TownContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Dir() const { return dir_.string(); }
  // The test of unusable layouts also puts this path into the expected messages, so it must be
  // spelt as the game builds it from Dir().
  std::string File() const { return (dir_ / "Towns" / "Level1.json").string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
};

// Records a missing object as a failure but returns a zero size, so the caller's later checks
// still run. An object that is found is expected to carry a BoxCollider.
td::Vector3 SizeOf(Game& g, const char* name) {
  td::GameObject* go = g.Find(name);
  EXPECT_NE(go, nullptr) << name;
  return go ? go->GetComponent<td::BoxCollider>()->GetSize() : td::Vector3();
}

// The comparison adds 1 for an Error entry and 0 otherwise. Counting them whatever their text lets
// the tests rule out an extra error that a search for one message would miss.
size_t Errors(const td::Log& log) {
  size_t n = 0;
  for (const td::LogEntry& e : log.Entries()) n += e.level == td::LogLevel::Error;
  return n;
}

TEST(LevelTownFile, TheLevelHoldsWhatItsLayoutFileSays) {
  // Built objects are named by kind and position in their list, so one road gives Road0 and the
  // second house is House1. Looking for the next index, such as Road1 or House2, and finding
  // nothing shows that no extra part was built. A pose may leave out its yaw, as the third spawn
  // does.
  TownContent content(R"({"type": "TownLayout", "groundSize": 120,
    "roads": [{"centre": [0, -0.25, 5], "size": [8, 0.5, 100], "lanes": 4}],
    "houses": [{"centre": [20, 3, 20], "size": [10, 6, 10]}, {"centre": [-20, 4, 20], "size": [10, 8, 10]}],
    "singlePlayerSpawns": [{"position": [3, 0, -20], "yaw": 30}, {"position": [-3, 0, 20], "yaw": 180},
                           {"position": [20, 0, -3]}, {"position": [-20, 0, 3], "yaw": -90},
                           {"position": [3, 0, -45]}],
    "multiplayerSpawns": [{"position": [3, 0, 30]}, {"position": [3, 0, 36]}, {"position": [3, 0, 42]},
                          {"position": [3, 0, 48]}, {"position": [3, 0, 54], "yaw": 90}],
    "player": {"position": [6, 0, -10], "yaw": 45},
    "enableGasoline": false,
    "gasStations": [[10, 0, -30]],
    "sirenPlaces": [[1, 1, 30], [-1, 1, -30]],
    "indicatorZones": [{"centre": [2, 1, -5], "size": [5, 2, 4], "direction": "LEFT"}],
    "races": [{"name": "Short", "laps": 2, "blockTime": 30, "zone": {"centre": [0, 1, -30], "size": [8, 2, 8]},
               "start": {"position": [3, 0, -25], "yaw": 0},
               "layouts": [[{"pose": {"position": [0, 0, 10]}, "width": 12},
                            {"pose": {"position": [0, 0, 40], "yaw": 90}, "width": 9}],
                           [{"pose": {"position": [0, 0, 20]}, "width": 12}]]}]})");
  Game g(nullptr, content.Dir());
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);

  // groundSize 120 is the side of a square; the ground's box is 1 thick.
  EXPECT_EQ(SizeOf(g, "Ground"), td::Vector3(120, 1, 120));
  EXPECT_EQ(SizeOf(g, "Road0"), td::Vector3(8, 0.5f, 100));
  EXPECT_EQ(g.Find("Road0")->transform()->GetPosition(), td::Vector3(0, -0.25f, 5));
  EXPECT_EQ(g.Find("Road1"), nullptr);
  EXPECT_EQ(SizeOf(g, "House1"), td::Vector3(10, 8, 10));
  EXPECT_EQ(g.Find("House2"), nullptr);
  // Child 3 is the fourth entry of singlePlayerSpawns. Its yaw of -90 reads back as 270, the same
  // heading one full turn on.
  td::Transform* spawn = g.Find("SinglePlayerSpawnPoints")->transform()->GetChild(3);
  EXPECT_EQ(spawn->GetPosition(), td::Vector3(-20, 0, 3));
  EXPECT_NEAR(spawn->GetEulerAngles().y, 270, 0.01f);
  EXPECT_EQ(g.Find("MP4")->transform()->GetPosition(), td::Vector3(3, 0, 54));
  EXPECT_NEAR(g.Find("MP4")->transform()->GetEulerAngles().y, 90, 0.01f);
  EXPECT_EQ(g.Find("GasStation0")->transform()->GetPosition(), td::Vector3(10, 0, -30));
  EXPECT_EQ(g.Find("GasStation1"), nullptr);
  // Two places are listed, and the siren sphere stands at the first, (1, 1, 30).
  EXPECT_EQ(g.Find("SirenPlaces")->transform()->GetChildCount(), 2);
  EXPECT_EQ(g.Find(LevelScenes::SIREN_SPHERE)->transform()->GetPosition(), td::Vector3(1, 1, 30));
  td::GameObject* zone = g.Find("IndicatorZone0");
  EXPECT_EQ(zone->GetComponent<BlinkerEnabler>()->direction, BlinkerDirection::LEFT);
  EXPECT_TRUE(zone->GetComponent<td::BoxCollider>()->IsTrigger());
  EXPECT_EQ(g.Find("IndicatorZone1"), nullptr);
  EXPECT_FALSE(g.Controller().enableGasoline);
  // Lists of parts built later are read and kept for their builders.
  auto layout = TownLayout::Of(g.app, GameScenes::LEVEL_1);
  ASSERT_EQ(layout->roads.size(), 1u);
  EXPECT_EQ(layout->roads[0].lanes, 4);
  td::GameObject* race = g.Find("Race0");
  ASSERT_NE(race, nullptr);
  const RaceInfo* info = race->GetComponentInChildren<RaceInfo>();
  EXPECT_EQ(info->raceName, "Short");
  EXPECT_EQ(info->laps, 2);
  EXPECT_EQ(info->blockTime, 30);
  // The file gives no scene for a race: the race loads the town it stands in.
  EXPECT_EQ(info->loadingScene, TarnScene::LEVEL_1);
  EXPECT_EQ(info->spawnPoint->GetPosition(), td::Vector3(3, 0, -25));
  const CpController* track = race->GetComponentInChildren<CpController>();
  ASSERT_EQ(track->levels.size(), 2u);
  // Passing true includes inactive children. It is needed because a track layout is switched off
  // until it is raced, as checked below, and a plain search would skip its gates.
  const auto* gates = track->levels[0]->GetComponentInChildren<Checkpoints>(true);
  ASSERT_EQ(gates->checkpoints.size(), 2u);
  // The second gate of the first layout: pose (0, 0, 40) with yaw 90. Its width of 9 becomes the x
  // size of the trigger box.
  const td::GameObject* turn = gates->checkpoints[1]->gameObject();
  EXPECT_EQ(turn->transform()->GetPosition(), td::Vector3(0, 0, 40));
  EXPECT_NEAR(turn->transform()->GetEulerAngles().y, 90, 0.01f);
  EXPECT_EQ(turn->GetComponent<td::BoxCollider>()->GetSize().x, 9);
  EXPECT_TRUE(turn->GetComponent<td::BoxCollider>()->IsTrigger());
  EXPECT_FALSE(track->levels[0]->IsActiveSelf()) << "a track shows only while it is raced";
  EXPECT_EQ(g.Find("Race1"), nullptr);
  EXPECT_EQ(Errors(g.app.GetLog()), 0u);

  // The car is spawned by the level's start, which needs frames to run. Spawn index 0 puts it on
  // the first listed pose, (3, 0, -20).
  g.Frames(2);
  ASSERT_NE(g.Controller().GetPlayerCar(), nullptr);
  EXPECT_LT(td::Vector3::Distance(g.Controller().GetPlayerCar()->GetPosition(), td::Vector3(3, 0, -20)), 0.05f);
}

// The file as a player's copy may hold it: each fault is one Error naming the file, and the
// level opens as the ground-only town with its five start points, a car on the first.
TEST(LevelTownFile, AnUnusableLayoutIsOneErrorAndTheLevelOpensOnBareGround) {
  // Expected messages name a field by its path, with list indices from 0: roads[1].size is the
  // size of the second road. When a rule concerns a whole list, the list is named, as with four
  // start points where five are required. A repeated race name is reported on the later race. A
  // syntax error has a position but no field, and a missing file has neither.
  const struct {
    const char* name;
    const char* text;  // null: no file
    const char* error;  // FILE stands for the file's path
  } cases[] = {
      {"road of two numbers",
       "{\"type\": \"TownLayout\",\n"
       " \"roads\": [{\"centre\": [0, -0.25, 0], \"size\": [10, 0.5, 300]},\n"
       "           {\"centre\": [0, -0.25, 0], \"size\": [300, 0.5]}]}",
       "Resource FILE is not a valid TownLayout at line 3, column 46: roads[1].size must be three numbers above 0 "
       "and at most 100000"},
      {"no lanes",
       "{\"type\": \"TownLayout\",\n"
       " \"roads\": [{\"centre\": [0, -0.25, 0], \"size\": [10, 0.5, 300], \"lanes\": 0}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 71: roads[0].lanes must be a whole number of lanes "
       "from 1 to 8"},
      {"unknown direction",
       "{\"type\": \"TownLayout\",\n \"indicatorZones\": [\n"
       "   {\"centre\": [2.5, 1, -12], \"size\": [5, 2, 4], \"direction\": \"UP\"}]}",
       "Resource FILE is not a valid TownLayout at line 3, column 62: indicatorZones[0].direction must be \"LEFT\" "
       "or \"RIGHT\""},
      {"four start points",
       "{\"type\": \"TownLayout\", \"singlePlayerSpawns\": [{\"position\": [0, 0, 0]}, {\"position\": [0, 0, 5]},\n"
       "  {\"position\": [0, 0, 10]}, {\"position\": [0, 0, 15]}]}",
       "Resource FILE is not a valid TownLayout at line 1, column 46: \"singlePlayerSpawns\" must be a list of 5 poses"},
      {"misspelt field", "{\"type\": \"TownLayout\",\n  \"gasStation\": [[1, 0, 1]]}",
       "Resource FILE is not a valid TownLayout at line 2, column 17: unknown field \"gasStation\""},
      {"race without a layout",
       "{\"type\": \"TownLayout\", \"races\": [{\"name\": \"R\", \"zone\": {\"centre\": [0, 1, 0], \"size\": [4, 2, 4]},\n"
       "  \"start\": {\"position\": [0, 0, 0]}, \"layouts\": []}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 48: races[0].layouts must be a list of 1 to 8 track "
       "layouts"},
      {"layout without gates",
       "{\"type\": \"TownLayout\", \"races\": [{\"name\": \"R\", \"zone\": {\"centre\": [0, 1, 0], \"size\": [4, 2, 4]},\n"
       "  \"start\": {\"position\": [0, 0, 0]}, \"layouts\": [[]]}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 49: races[0].layouts[0] must be a track layout of at "
       "least one race gate"},
      {"two races of one name",
       "{\"type\": \"TownLayout\", \"races\": [\n"
       "  {\"name\": \"R\", \"zone\": {\"centre\": [0, 1, 0], \"size\": [4, 2, 4]}, \"start\": {\"position\": [0, 0, 0]},\n"
       "   \"layouts\": [[{\"pose\": {\"position\": [0, 0, 9]}, \"width\": 9}]]},\n"
       "  {\"name\": \"R\", \"zone\": {\"centre\": [0, 1, 0], \"size\": [4, 2, 4]}, \"start\": {\"position\": [0, 0, 0]},\n"
       "   \"layouts\": [[{\"pose\": {\"position\": [0, 0, 9]}, \"width\": 9}]]}]}",
       "Resource FILE is not a valid TownLayout at line 4, column 12: races[1].name must be a name no other race of the "
       "town has"},
      {"unknown mission kind",
       "{\"type\": \"TownLayout\", \"missionMarkers\": [\n"
       "  {\"id\": \"m\", \"kind\": \"taxi\", \"start\": {\"position\": [0, 0, 0]}, \"destination\": {\"centre\": [0, 1, 9], \"size\": [4, 2, 4]}}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 23: missionMarkers[0].kind must be one of "
       "\"delivery\", \"object\", \"case\", \"boxes\", \"wheels\", \"freight\""},
      {"convoy without cars",
       "{\"type\": \"TownLayout\", \"convoys\": [{\"id\": \"c\", \"start\": {\"centre\": [0, 1, 0], \"size\": [4, 2, 4]},\n"
       "  \"cars\": [], \"route\": [[0, 0, 9]], \"destination\": {\"centre\": [0, 1, 9], \"size\": [4, 2, 4]}}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 11: convoys[0].cars must be a list of 1 to 8 poses"},
      {"passenger's first route outside her routes",
       "{\"type\": \"TownLayout\", \"passengerRuns\": [{\"id\": \"p\", \"firstRoute\": 1,\n"
       "  \"routes\": [{\"wait\": {\"position\": [0, 0, 0]}, \"walkTo\": [4, 0, 9], \"destination\": {\"centre\": [0, 1, 9], \"size\": [4, 2, 4]}}]}]}",
       "Resource FILE is not a valid TownLayout at line 1, column 68: passengerRuns[0].firstRoute must be the index of "
       "one of the routes, 0 to 0"},
      {"traffic path of one point",
       "{\"type\": \"TownLayout\",\n \"trafficPaths\": [{\"points\": [[0, 0, 0]], \"loop\": true}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 30: trafficPaths[0].points must be at least two points"},
      {"too many traffic cars",
       "{\"type\": \"TownLayout\",\n \"trafficPaths\": [{\"points\": [[0, 0, 0], [0, 0, 9]], \"cars\": 9}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 62: trafficPaths[0].cars must be a whole number of "
       "cars from 1 to 8"},
      {"unknown street prop",
       "{\"type\": \"TownLayout\",\n \"streetProps\": [{\"kind\": \"bench\", \"position\": [0, 0, 0]}]}",
       "Resource FILE is not a valid TownLayout at line 2, column 27: streetProps[0].kind must be \"light\" or \"post\""},
      {"palette colour above 1", "{\"type\": \"TownLayout\",\n \"palette\": {\"ground\": [0.3, 1.5, 0.2]}}",
       "Resource FILE is not a valid TownLayout at line 2, column 24: palette.ground must be a colour, [r, g, b] from 0 "
       "to 1"},
      {"palette without walls", "{\"type\": \"TownLayout\",\n \"palette\": {\"walls\": []}}",
       "Resource FILE is not a valid TownLayout at line 2, column 23: palette.walls must be a list of 1 to 32 colours"},
      {"wall of two numbers", "{\"type\": \"TownLayout\",\n \"palette\": {\"walls\": [[0.5, 0.5, 0.5], [1, 1]]}}",
       "Resource FILE is not a valid TownLayout at line 2, column 41: palette.walls[1] must be a colour, [r, g, b] from "
       "0 to 1"},
      {"malformed", "{\"type\": \"TownLayout\",\n \"roads\": [,]}", "Resource FILE is malformed at line 2, column 12"},
      {"missing", nullptr, "The town layout FILE is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before g, so the game is destroyed first and its content directory is removed after
    // it.
    TownContent content(c.text);
    Game g(nullptr, content.Dir());
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
    std::string error = c.error;
    // 4 is the length of FILE. A new row's message must contain that word, as find would otherwise
    // return npos and replace would throw.
    error.replace(error.find("FILE"), 4, content.File());
    // This check asks for the exact message once, the next for one Error in total; together they
    // rule out a follow-up error with another text.
    EXPECT_EQ(g.app.GetLog().Count(error), 1u) << error;
    EXPECT_EQ(Errors(g.app.GetLog()), 1u);

    // A refused file is dropped as a whole and the bare town's own values apply. The first row
    // shows it: its first road is valid, yet Road0 is not built.
    EXPECT_EQ(SizeOf(g, "Ground"), td::Vector3(400, 1, 400));
    EXPECT_EQ(g.Find("Road0"), nullptr);
    EXPECT_EQ(g.Find("GasStation0"), nullptr);
    EXPECT_EQ(g.Find("SirenSphere"), nullptr);
    // The start points exist even without a usable file, so the spawn index 0 passed above still
    // has a point to lead to.
    EXPECT_EQ(g.Find("SinglePlayerSpawnPoints")->transform()->GetChildCount(), LevelScenes::SPAWN_POINT_COUNT);
    // Thirty frames let the level start and run for a while on bare ground, so that an error
    // logged on the way is counted below.
    g.Frames(30);
    ASSERT_NE(g.Controller().GetPlayerCar(), nullptr);
    EXPECT_EQ(Errors(g.app.GetLog()), 1u) << "the bare town runs without further faults";
  }
}

}  // namespace
}  // namespace game::test
