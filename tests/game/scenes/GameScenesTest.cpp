// SPDX-License-Identifier: MIT
// The game's own scene table driven as a player would: through its buttons, by scenario.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "game/Boot/Boot.h"
#include "game/Flow/Build.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/GameType.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerInfo.h"
#include "game/scenes/GameScenes.h"
#include "platform/share/Browser.h"

namespace game {
namespace {

using namespace td::scenario;

// Plays JSON scenarios against a fully booted application and then checks what they leave behind:
// the stored profile, the values handed between scenes, the URLs opened and the quit request. A
// Game boots the app on a fixed clock and loads scene 0, and its Run parses a script and steps it
// at this frame length. TempProfile supplies a directory that two Games can use in turn, which is
// how a second launch is played.
constexpr double FRAME = 1.0 / 60.0;

struct Game {
  explicit Game(const std::filesystem::path& profile = {}) : app(Options(profile)) {
    auto opener = std::make_unique<td::share::RecordingUrlOpener>();
    // Taken before the move below, which leaves the unique_ptr empty. The pointer does not own the
    // opener, so it is good only while the app's Browser keeps it.
    urls = opener.get();
    app.GetService<td::share::Browser>().SetOpener(std::move(opener));
    Boot(app);
    // Set before the first scene loads, so that dates recorded during a run fall a few seconds
    // after a known start.
    app.GetClock().SetTicks(*td::ParseIso8601("2026-01-01T00:00:00Z"));
    app.LoadSceneNow(0);
  }
  // Static because it is called while app is still being constructed.
  static td::ApplicationOptions Options(const std::filesystem::path& profile) {
    td::ApplicationOptions o;
    o.profileDir = profile;
    return o;
  }
  // A script that does not parse adds a non-fatal failure with the parser's message and returns a
  // default result; ASSERT_TRUE cannot be used in a function that returns a value.
  ScenarioResult Run(const std::string& text) {
    ScenarioParse p = ParseScenario(text);
    EXPECT_TRUE(p.scenario) << p.error;
    if (!p.scenario) return {};
    return ScenarioRunner(app, FRAME).Run(*p.scenario);
  }
  td::Application app;
  td::share::RecordingUrlOpener* urls = nullptr;
};

// Names a directory after the steady clock's tick count, so that runs do not share a profile, and
// deletes it on destruction. Nothing is created here.
class TempProfile {
 public:
  TempProfile()
      : dir_(std::filesystem::temp_directory_path() /
             ("td-scenes-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {}
  ~TempProfile() {
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST(GameScenes, TableHoldsTheSevenScenesAtTheirBuildIndices) {
  Game g;
  const char* names[] = {"Init", "Menu", "Garage", "Level1", "SelectLevel", "Preview", "Level2"};
  // Fatal, so that a table of another size stops the test before the loop dereferences its scenes.
  ASSERT_EQ(g.app.SceneTable().size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(g.app.FindScene(i)->name, names[i]);
  EXPECT_EQ(Build::Version(), GameScenes::VERSION);
  EXPECT_EQ(Build::BundleName(), GameScenes::BUNDLE_NAME);
  EXPECT_EQ(g.app.GetSleepTimeout(), td::Application::NEVER_SLEEP);
}

// Boot to the menu, the garage button through the preloader; a second launch on the same
// profile, the play button to level selection and on into a level. The version code and
// the first launch date are in the profile after the first launch, and the date stays.
TEST(GameScenes, GarageAndPlayThroughThePreloaderRecordTheFirstLaunchOnce) {
  // Declared ahead of both Games, so it is destroyed after them and the directory outlasts its
  // users.
  TempProfile profile;
  int64_t firstLaunch = 0;
  {
    // The inner block destroys this Game before the second one opens the same profile.
    Game g(profile.Dir());
    ScenarioResult r = g.Run(R"([
      {"until_scene": "Menu", "timeout_seconds": 10},
      {"expect": {"pref": "VersionCode", "int": 100}},
      {"expect": {"pref": "first_launch_lowBits", "absent": false}},
      {"expect": {"pref": "first_launch_highBits", "absent": false}},
      {"tap": [640, 450], "comment": "Garage"},
      {"until_scene": "Preview", "timeout_seconds": 1},
      {"until_scene": "Garage", "timeout_seconds": 1}])");
    ASSERT_TRUE(r.passed) << r.message;
    firstLaunch = PlayerInfo::FirstLaunchDate();
    int64_t start = *td::ParseIso8601("2026-01-01T00:00:00Z");
    EXPECT_GT(firstLaunch, start);  // the moment of the first menu visit
    // Tighter than the scenario's own limit of 10 seconds for reaching the menu.
    EXPECT_LT(firstLaunch, start + 5 * td::TICKS_PER_SECOND);
  }
  int32_t low = 0, high = 0;
  // The profile keeps the 64-bit date as two 32-bit halves, so the script below checks each half
  // by itself.
  ExtendedPrefs::SplitLong(firstLaunch, low, high);
  Game g(profile.Dir());
  // The constructor has put the clock back to the same start. Without these seven days a date
  // written again could equal the first one, and the comparison would pass unnoticed.
  g.app.GetClock().AdvanceSeconds(7 * 86400);
  ScenarioResult r = g.Run(R"([
      {"until_scene": "Menu", "timeout_seconds": 10},
      {"run_frames": 1},
      {"expect": {"pref": "first_launch_lowBits", "int": )" + std::to_string(low) + R"(}},
      {"expect": {"pref": "first_launch_highBits", "int": )" + std::to_string(high) + R"(}},
      {"tap": [640, 530], "comment": "Play"},
      {"until_scene": "Preview", "timeout_seconds": 1},
      {"until_scene": "SelectLevel", "timeout_seconds": 1},
      {"run_frames": 1},
      {"tap": [980, 570], "comment": "Multiplayer"},
      {"tap": [980, 470], "comment": "Start 3"},
      {"tap": [815, 260], "comment": "Level2: locked, the tap does nothing"},
      {"run_frames": 2},
      {"expect": {"scene": "SelectLevel"}},
      {"tap": [465, 260], "comment": "Level1"},
      {"until_scene": "Level1", "timeout_seconds": 1},
      {"expect": {"pref": "VersionCode", "int": 100}}])");
  ASSERT_TRUE(r.passed) << r.message;
  EXPECT_EQ(PlayerInfo::FirstLaunchDate(), firstLaunch);
  // The fallback differs from the expected value, so a missing entry fails here as well.
  EXPECT_EQ(SceneTransaction::Instance().Get<GameType>("game_type", GameType::FREE_RIDE), GameType::MULTIPLAYER_FREE_RIDE);
  // Spawn positions count from zero: "Start 3" is stored as 2.
  EXPECT_EQ(SceneTransaction::Instance().GetInt("spawn_pos", -1), 2);
}

TEST(GameScenes, MenuButtonsExitPanelAndBackKey) {
  Game g;
  ScenarioResult r = g.Run(R"([
    {"until_scene": "Menu", "timeout_seconds": 10},
    {"run_frames": 1},
    {"tap": [640, 290], "comment": "More games"},
    {"tap": [80, 80], "comment": "VK: no link in this build"},
    {"expect": {"log_contains": "Social Group Link not defined"}},
    {"tap": [640, 130], "comment": "Exit"},
    {"expect": {"active": "Canvas/ExitPanel", "equals": true}},
    {"tap": [640, 330], "comment": "Stay"},
    {"run_seconds": 0.3, "comment": "the panel fades out"},
    {"expect": {"active": "Canvas/ExitPanel", "equals": false}},
    {"tap": [640, 130], "comment": "Exit"},
    {"tap": [800, 230], "comment": "Try our games"},
    {"key": "Escape"}])");
  ASSERT_TRUE(r.passed) << r.message;
  EXPECT_TRUE(g.app.IsQuitRequested());
  // Compares the whole list, so order and count matter: "More games" first, "Try our games"
  // second, and nothing from the VK tap between them.
  EXPECT_EQ(g.urls->opened, (std::vector<std::string>{"https://play.example.com/store/apps/developer?id=TownDriveTeam",
                                                      "https://play.example.com/store/apps/details?id=org.towndrive.game"}));
}

}  // namespace
}  // namespace game
