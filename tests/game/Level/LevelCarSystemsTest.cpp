// SPDX-License-Identifier: MIT
// What the level controller does with the car's siren, horn, fuel and the ads manager.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/Ads/AdsManagerV2.h"
#include "platform/ads/UnityAdsClient.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/Siren.h"
#include "game/Flow/ConnectionCheck.h"
#include "tests/game/Level/LevelFixture.h"
#include "tests/game/Level/LevelContent.h"

namespace game::test {
namespace {

using Tarn::AdShowingType;

// Runs the siren, horn and refuel features in a booted game and reads the outcome from the car's
// components, the GUI objects and the ads client. The siren tests share a fixture that opens a
// free-ride level and keeps pointers to the player car's Siren and Horn, which hold only while
// that car and its components exist. The refuel tests vary the ads manager, the video and the
// answer of a probed local server, and check which dialog follows. The last tests check how the
// connection check's settings are parsed and loaded.
class LevelSiren : public ::testing::Test {
 protected:
  void SetUp() override {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
    g.Frames(2);
    car = g.Controller().GetPlayerCar()->gameObject();
    siren = car->GetComponent<Siren>();
    horn = car->GetComponent<Horn>();
  }
  bool SirenShown() { return siren->siren->gameObject()->IsActiveSelf(); }
  bool ButtonShown() { return g.Gui().sirenBtn->IsActiveSelf(); }
  // A source without a clip reads as an empty string, so the comparisons need no null check of
  // their own.
  std::string HornClip() { return horn->source->GetClip() ? horn->source->GetClip()->name : ""; }

  Game g;
  td::GameObject* car = nullptr;
  Siren* siren = nullptr;
  Horn* horn = nullptr;
};

TEST_F(LevelSiren, PickUpGivesTheSirenForItsTimeThenTheDefaultHornReturns) {
  EXPECT_FALSE(SirenShown()) << "a new car starts without a siren";
  EXPECT_FALSE(ButtonShown());
  g.Controller().SirenTaked(60);
  EXPECT_TRUE(SirenShown());
  EXPECT_FALSE(siren->Active()) << "mounted dark and silent";
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(HornClip(), "SirenHorn");
  g.Tap(game::LevelHud::SIREN);
  EXPECT_TRUE(siren->Active());
  g.Tap(game::LevelHud::SIREN);
  EXPECT_FALSE(siren->Active());

  // Both sides of the 60 s limit are checked: about 59 s after the pick-up the siren is still
  // there, at about 60.5 s it is gone. The frames used by the two taps fit into the margin.
  g.Seconds(59);
  EXPECT_TRUE(SirenShown());
  g.Seconds(1.5);
  EXPECT_FALSE(SirenShown());
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(HornClip(), "Horn");
}

TEST_F(LevelSiren, TimerWaitsInGameTimeSoAPauseHoldsIt) {
  g.Controller().SirenTaked(10);
  // SetPause toggles: this call pauses and the next one resumes. The 30 s in between are three
  // times the siren's time, yet use up practically none of it.
  g.Controller().SetPause();
  g.Seconds(30);
  EXPECT_TRUE(SirenShown());
  g.Controller().SetPause();
  g.Seconds(10.5);
  EXPECT_FALSE(SirenShown());
}

TEST_F(LevelSiren, SecondPickUpEndsWithTheEarlierTimerAndNoStaleTimerEndsALaterSiren) {
  g.Controller().SirenTaked(60);
  g.Seconds(30);
  g.Controller().SirenTaked(60);  // its own timer would run until 90 s
  // A second pick-up queues a timer of its own beside the first instead of extending it.
  EXPECT_EQ(g.Controller().PendingSirenTimers(), 2u);
  g.Seconds(30.5);
  EXPECT_FALSE(SirenShown()) << "the first timer ends the siren";
  // Ending the siren also drops the second timer. Left queued, it would fire at 90 s and cut the
  // next siren short after 29.5 s.
  EXPECT_EQ(g.Controller().PendingSirenTimers(), 0u);
  g.Controller().SirenTaked(60);  // picked up at 60.5 s, must last until 120.5 s
  g.Seconds(40);                  // past the 90 s of the cancelled timer
  EXPECT_TRUE(SirenShown());
  g.Seconds(20.5);
  EXPECT_FALSE(SirenShown());
}

TEST_F(LevelSiren, NonPositiveTimeNeverEnds) {
  g.Controller().SirenTaked(0);
  // A time of zero queues no timer at all, so nothing is left that could end the siren.
  EXPECT_EQ(g.Controller().PendingSirenTimers(), 0u);
  g.Seconds(120);
  EXPECT_TRUE(SirenShown());
}

TEST_F(LevelSiren, SirenButtonWithoutASirenDoesNothing) {
  // The fixture's siren pointer is dead from here on, so the rest of the test reads only the
  // button and never calls SirenShown.
  td::Destroy(siren);
  g.Frames(1);
  g.Controller().OnBtnSirene();
  g.Controller().SirenTaked(5);  // the button and the horn still follow
  EXPECT_TRUE(ButtonShown());
  g.Seconds(6);
  EXPECT_FALSE(ButtonShown());
}

// ---------------------------------------------------------------- refuel

struct RefuelCase {
  const char* name;
  bool adsManager;
  bool videoShown;
  const char* server;  // status of the probed server; null: nothing listens
  // The dialogs expected to open. At most one is true in a case; both false means that neither may
  // appear during the whole wait.
  bool noConnection;
  bool noVideo;
};

// Test discovery puts the printed parameter into the test's name: the case's name, not
// its bytes (which hold pointers and differ between builds).
void PrintTo(const RefuelCase& c, std::ostream* out) { *out << c.name; }

class LevelRefuel : public ::testing::TestWithParam<RefuelCase> {};

TEST_P(LevelRefuel, VideoOrConnectionCheck) {
  const RefuelCase& c = GetParam();
  std::unique_ptr<OneShotHttpServer> server;
  std::string address = "http://127.0.0.1:9/";  // the discard port: nothing answers
  if (c.server) {
    // The server gets its port while it is constructed, so it must exist before its address is
    // written into the content copy. Declared ahead of the game, server and copy also outlive it.
    server = std::make_unique<OneShotHttpServer>(c.server);
    address = server->Url();
  }
  ContentCopy content(address);
  Game g(nullptr, content.Dir());
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(2);
  td::Application::Scope scope(g.app);
  auto& unity = g.app.GetService<td::ads::UnityAdsClient>();
  unity.Ready().SetReady(c.videoShown);
  if (c.adsManager) AdsManagerV2::CreateManager();
  g.Tap(game::LevelHud::REFUEL);
  // Waits up to 600 frames, 10 s of game time, and stops early once a dialog opens. The cases that
  // expect no dialog run the full count, so a late one would still be noticed.
  for (int i = 0; i < 600 && !g.Gui().noConnectionDialog->IsActiveSelf() && !g.Gui().noVideoDialog->IsActiveSelf(); ++i)
    g.Frames(1);
  EXPECT_EQ(g.Gui().noConnectionDialog->IsActiveSelf(), c.noConnection);
  EXPECT_EQ(g.Gui().noVideoDialog->IsActiveSelf(), c.noVideo);
  // A video is shown only with both a manager and a ready client, so VideoShown expects 1 and the
  // other cases 0.
  EXPECT_EQ(unity.ShowCount(), c.adsManager && c.videoShown ? 1u : 0u);
}

// A server answering 503 leads to the same dialog as one answering 204; only an address where
// nothing listens counts as having no connection.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRefuel,
    ::testing::Values(RefuelCase{"NoAdsManager", false, false, "204 No Content", false, false},
                      RefuelCase{"VideoShown", true, true, "204 No Content", false, false},
                      RefuelCase{"NoVideoButOnline", true, false, "204 No Content", false, true},
                      RefuelCase{"NoVideoServerError", true, false, "503 Service Unavailable", false, true},
                      RefuelCase{"NoVideoOffline", true, false, nullptr, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelRefuelReward, EveryWatchedVideoWhileTheLevelRunsRefuels) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(2);
  td::Application::Scope scope(g.app);
  AdsManagerV2* ads = AdsManagerV2::CreateManager();
  auto* gasoline = g.Controller().GetPlayerCar()->gameObject()->GetComponent<Gasoline>();
  // Each reward adds 20: 50 becomes 70, then 90, and the third would make 110 but is capped at
  // 100.
  gasoline->gasoline = 50;
  ads->RewardUser();
  EXPECT_FLOAT_EQ(gasoline->gasoline, 70);
  ads->RewardUser();
  EXPECT_FLOAT_EQ(gasoline->gasoline, 90);
  ads->RewardUser();
  EXPECT_FLOAT_EQ(gasoline->gasoline, 100) << "a full tank is not overfilled";
  // Disabling has to unsubscribe the controller from the reward event. The manager still fires it
  // below, but the tank stays at 10 and no listener remains.
  g.Controller().SetEnabled(false);
  gasoline->gasoline = 10;
  ads->RewardUser();
  EXPECT_FLOAT_EQ(gasoline->gasoline, 10) << "no refuel while the level controller is disabled";
  EXPECT_EQ(AdsManagerV2::onRewardWatched().ListenerCount(), 0u);
}

TEST(LevelRefuelReward, CansDialogReplacesTheFuelHelp) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(2);
  GuiController3& gui = g.Gui();
  // Opened by hand first, so that its closing below is a real change.
  gui.helpWhenFuelEnded->SetActive(true);
  g.Controller().RefuelWithCans();
  EXPECT_FALSE(gui.helpWhenFuelEnded->IsActiveSelf());
  EXPECT_TRUE(gui.refuelWithCansDialog->IsActiveSelf());
}

TEST(ConnectionCheckSettings, BadValuesMakeTheAssetInvalid) {
  struct Case {
    const char* json;
    bool ok;
  };
  // The empty object passes, so both fields may be left out, but a field that is present needs the
  // right type and range. In the one case without a raw string the doubled backslashes leave the
  // escapes to the JSON parser, so the address arrives with real line breaks in it.
  const Case cases[] = {
      {R"({})", true},
      {R"({"address": "https://probe.example.org/x", "timeoutSeconds": 3})", true},
      {R"({"address": "ftp://example.com/"})", false},
      {R"({"address": "file:///etc/passwd"})", false},
      {R"({"address": "https://"})", false},
      {R"({"address": "https://exa mple.com/"})", false},
      {"{\"address\": \"https://example.com/\\r\\nHost: x\"}", false},
      {R"({"address": 7})", false},
      {R"({"timeoutSeconds": 0})", false},
      {R"({"timeoutSeconds": 1000})", false},
      {R"({"timeoutSeconds": "5"})", false},
      {R"([])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ConnectionCheckSettings s;
    std::string error;
    EXPECT_EQ(ConnectionCheckSettings::FromJson(nlohmann::json::parse(c.json), s, error), c.ok) << error;
  }
  // Length is limited as well: this address has 8 + 3000 = 3008 characters.
  EXPECT_FALSE(ConnectionCheckSettings::IsAcceptableAddress("https://" + std::string(3000, 'a')));
}

TEST(ConnectionCheckSettings, TheGamesAssetLoads) {
  td::Application app(LevelOptions());
  td::Application::Scope scope(app);
  auto s = ConnectionCheckSettings::Instance();
  EXPECT_TRUE(ConnectionCheckSettings::IsAcceptableAddress(s->address));
  // An acceptable address alone would not show whether loading complained, so the log must not
  // mention the check either.
  EXPECT_FALSE(app.GetLog().Contains("ConnectionCheck"));
}

}  // namespace
}  // namespace game::test
