// SPDX-License-Identifier: MIT
// The race controller on the main object: the countdown, laps and times, the best time in
// the profile, the gate timer, restart and leave, the zone's offer and the game type RACE.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/Flow/GameType.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Missions/RaceController.h"
#include "game/Missions/RaceRecords.h"
#include "game/Profile/PlayerPrefs.h"
#include "tests/game/Missions/RaceTrackFixture.h"

namespace game::test {
namespace {

// The race tests measure time in frames of STEP seconds, taking a race through countdown, gates,
// laps and finish, and check the controller's state, its texts, the track and the stored best time
// at each stage. This is the number of frames from the start to GO. The cast drops any fraction
// and the 1 is added after it, so the frames always cover more than COUNTDOWN_SECONDS, even when
// the division lands just under a whole number.
constexpr int COUNTDOWN_STEPS = static_cast<int>(RaceController::COUNTDOWN_SECONDS / STEP) + 1;

// Puts a RaceController on the main object with a three-lap race named "Loop", whose single chain
// has two gates. The helpers build on each other: DriveRace starts the race, waits for GO with
// Countdown and then calls Lap three times, so a test can reach the finish in one call. The car
// must be bound before DriveRace is used.
class RaceControllerTest : public RaceTrackTest {
 protected:
  // The base set-up comes first because the race, the panels and the controller are built on the
  // application and main object it provides. The controller's panels and texts are wired here,
  // before a test runs its own frames.
  void SetUp() override {
    RaceTrackTest::SetUp();
    race = MakeRace("Loop", {2});
    race.info->laps = 3;
    WorldKit world(app);
    hud = world.Object("RaceHud");
    result = world.Object("RaceResult");
    offer = world.Object("RaceOffer");
    controller = main->AddComponent<RaceController>();
    controller->raceHud = hud;
    controller->resultPanel = result;
    controller->offerPanel = offer;
    controller->offerHolder = offer->AddComponent<RaceInfoHolder>();
    controller->offerHolder->raceNameText = Label(offer, "Name");
    controller->lapText = Label(hud, "Lap");
    controller->timeText = Label(hud, "Time");
    controller->countdownText = Label(hud, "Countdown");
    controller->resultTitleText = Label(result, "Title");
  }
  td::Text* Label(td::GameObject* parent, const std::string& name) {
    return app.CreateGameObject(name, parent->transform())->AddComponent<td::Text>();
  }
  // From the start to GO.
  void Countdown() { Frames(COUNTDOWN_STEPS); }
  // One lap of the two gates, `seconds` after the last one.
  void Lap(double seconds) {
    // Four frames are held back for the two gate passes, so that the whole lap lasts about
    // `seconds`. Rounding, rather than truncating, keeps a quotient just under a whole number from
    // losing a frame.
    Frames(static_cast<int>(std::lround(seconds / STEP)) - 4);
    Pass(0, 0);
    Pass(0, 1);
  }
  void DriveRace(double lapSeconds) {
    controller->StartRace("Loop");
    Countdown();
    for (int i = 0; i < 3; ++i) Lap(lapSeconds);
  }
  // Compared as text, so a failed check prints the state's name.
  std::string State() const { return RaceController::StateName(controller->state); }

  RaceTrack race;
  RaceController* controller = nullptr;
  td::GameObject* hud = nullptr;
  td::GameObject* result = nullptr;
  td::GameObject* offer = nullptr;
};

TEST_F(RaceControllerTest, ARaceCountsDownCountsLapsAndTimesThem) {
  BindCar();
  Frames();
  controller->StartRace("Loop");
  EXPECT_EQ(State(), "COUNTDOWN");
  EXPECT_EQ(controller->countdownText->text, "3");
  EXPECT_EQ(car->transform()->GetPosition(), td::Vector3(0, 0, -10)) << "the car stands at the start";
  EXPECT_TRUE(hud->IsActiveSelf());
  EXPECT_EQ(race.chains[0]->NextGate(), "") << "no gate before GO";
  // Stops 51 frames short of GO, while the last number is still showing; the next 51 complete the
  // count.
  Frames(COUNTDOWN_STEPS - 51);
  EXPECT_EQ(controller->countdownText->text, "1");
  Frames(51);
  EXPECT_EQ(State(), "RUNNING");
  EXPECT_EQ(controller->countdownText->text, RaceController::GO_TEXT);
  EXPECT_EQ(race.chains[0]->NextGate(), "Gate0");

  // Each lap has a different length, so a lap time that carried over from the lap before would be
  // noticed. The total is 2 + 3 + 2.5 = 7.5 seconds.
  Lap(2);
  EXPECT_EQ(controller->lap, 2);
  EXPECT_NEAR(controller->lastLapTime, 2, 0.05);
  EXPECT_EQ(controller->lapText->text, "Lap 2/3");
  EXPECT_EQ(race.chains[0]->NextGate(), "Gate0") << "the chain starts again for the next lap";
  Lap(3);
  EXPECT_EQ(controller->lap, 3);
  EXPECT_NEAR(controller->lastLapTime, 3, 0.05);
  Lap(2.5);
  EXPECT_EQ(State(), "FINISHED");
  EXPECT_NEAR(controller->elapsedTime, 7.5, 0.05);
  EXPECT_TRUE(controller->newBest);
  // The profile holds the same time as the controller, under the key made from the race's name.
  EXPECT_NEAR(PlayerPrefs::GetFloat("RaceBest_Loop", 0), controller->elapsedTime, 1e-4);
  EXPECT_TRUE(result->IsActiveSelf());
  EXPECT_FALSE(hud->IsActiveSelf());
  EXPECT_FALSE(race.layouts[0]->IsActiveSelf()) << "the track goes with the race";
  EXPECT_TRUE(app.GetLog().Contains("Race [Loop] : Finished " + RaceRecords::FormatTime(controller->elapsedTime) +
                                     " (best time)"));
}

TEST_F(RaceControllerTest, TheBestTimeIsReplacedOnlyByABetterOne) {
  BindCar();
  DriveRace(2);
  // About 6 seconds, from three laps of 2. The second run takes about 9 and must leave it alone;
  // the third takes about 4.5 and must replace it.
  const float first = controller->elapsedTime;
  // Restart also works from the finished state, without another StartRace.
  controller->OnBtnRestartRace();
  Countdown();
  for (int i = 0; i < 3; ++i) Lap(3);
  EXPECT_EQ(State(), "FINISHED");
  EXPECT_FALSE(controller->newBest);
  EXPECT_EQ(controller->resultTitleText->text, "Finished");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RaceBest_Loop", 0), first);
  controller->OnBtnRestartRace();
  Countdown();
  for (int i = 0; i < 3; ++i) Lap(1.5);
  EXPECT_TRUE(controller->newBest);
  EXPECT_EQ(controller->resultTitleText->text, "New best time!");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RaceBest_Loop", 0), controller->elapsedTime);
  EXPECT_LT(controller->elapsedTime, first);
}

// A stored best time is outside input: one that is not a positive finite number is no best
// time, and the next finish replaces it.
TEST_F(RaceControllerTest, AStoredBestTimeThatIsNoTimeIsReplaced) {
  struct Case {
    const char* name;
    std::function<void()> store;
    bool replaced;
  };
  const std::string key = RaceRecords::BestTimeKey("Loop");
  const Case cases[] = {
      {"none", [&] { PlayerPrefs::DeleteKey(key); }, true},
      {"better", [&] { PlayerPrefs::SetFloat(key, 5); }, false},
      {"worse", [&] { PlayerPrefs::SetFloat(key, 50); }, true},
      {"negative", [&] { PlayerPrefs::SetFloat(key, -1); }, true},
      {"not a number", [&] { PlayerPrefs::SetFloat(key, std::numeric_limits<float>::quiet_NaN()); }, true},
      {"a string", [&] { PlayerPrefs::SetString(key, "fast"); }, true},
  };
  // Each case stores its own value under the same key, so what the previous case left does not
  // matter. The offered time is 10: a stored 5 stays, a stored 50 gives way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.store();
    EXPECT_EQ(RaceRecords::OfferTime("Loop", 10), c.replaced);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(key, 0), c.replaced ? 10.0f : 5.0f);
  }
  EXPECT_EQ(RaceRecords::FormatTime(65.32f), "1:05.32");
  // The time is rounded to hundredths before it is split into minutes and seconds; otherwise
  // 59.999 would read "0:60.00".
  EXPECT_EQ(RaceRecords::FormatTime(59.999f), "1:00.00");
  // A time that is not finite is shown as zero.
  EXPECT_EQ(RaceRecords::FormatTime(std::numeric_limits<float>::infinity()), "0:00.00");
}

TEST_F(RaceControllerTest, RestartBeginsAgainAndLeaveGoesBackToFreeRide) {
  BindCar();
  SceneTransaction::Instance().Put(SceneTransaction::GAME_TYPE_TAG, GameType::RACE);
  SceneTransaction::Instance().Put(RaceController::RACE_NAME_TAG, std::string("Loop"));
  controller->StartRace("Loop");
  Countdown();
  Lap(2);
  // Moved off the start, so that the position check after the restart proves the car was put back.
  car->transform()->SetPosition({5, 0, 5});
  controller->OnBtnRestartRace();
  EXPECT_EQ(State(), "COUNTDOWN");
  EXPECT_EQ(controller->lap, 1);
  EXPECT_EQ(controller->elapsedTime, 0);
  EXPECT_EQ(car->transform()->GetPosition(), td::Vector3(0, 0, -10));
  Countdown();
  // The gates passed in the lap before the restart must not count towards the new race.
  EXPECT_EQ(race.chains[0]->countFindedCheckpoints, 0);

  controller->OnBtnLeaveRace();
  EXPECT_EQ(State(), "IDLE");
  EXPECT_FALSE(hud->IsActiveSelf());
  EXPECT_FALSE(result->IsActiveSelf());
  EXPECT_FALSE(race.layouts[0]->IsActiveSelf());
  // The fallback is RACE, so a missing entry would fail this check: leaving has to store
  // FREE_RIDE, while the race's name is removed altogether.
  EXPECT_EQ(SceneTransaction::Instance().Get(SceneTransaction::GAME_TYPE_TAG, GameType::RACE), GameType::FREE_RIDE);
  EXPECT_FALSE(SceneTransaction::Instance().ContainsKey(RaceController::RACE_NAME_TAG));
  // The car goes through the first gate once more to show that the chain no longer reports to the
  // controller.
  Pass(0, 0);
  EXPECT_EQ(controller->gatesPassed, 0) << "no gate after leaving";
}

// Progress counts only while the race runs and only as the chain reports it; the controller
// never feeds the chain "CheckpointTriggered".
TEST_F(RaceControllerTest, ProgressOutsideARunningRaceOrWithoutACountChangesNothing) {
  BindCar();
  // A finish-line message is sent once while idle and once during the countdown; neither may move
  // the state.
  main->SendMessage("FinishLineTriggered", td::Value("2"));
  EXPECT_EQ(State(), "IDLE");
  controller->StartRace("Loop");
  main->SendMessage("FinishLineTriggered", td::Value("2"));
  EXPECT_EQ(State(), "COUNTDOWN");
  Countdown();
  main->SendMessage("CheckpointTriggered", td::Value("one"));
  EXPECT_TRUE(app.GetLog().Contains("RaceController: CheckpointTriggered with 'one', which is not a count of gates; ignored"));
  // The text is read as a number of gates, so "1" sets the count where "one" was only logged. One
  // gate does not complete the lap.
  main->SendMessage("CheckpointTriggered", td::Value("1"));
  EXPECT_EQ(controller->gatesPassed, 1);
  EXPECT_EQ(race.chains[0]->countFindedCheckpoints, 0) << "the message went to the controller, not back to the chain";
  EXPECT_EQ(controller->lap, 1);
}

TEST_F(RaceControllerTest, TooLongToTheNextGateFailsTheRace) {
  // Four seconds are allowed between gates. A stretch of 150 frames fits within that, but 300 do
  // not, so the race is still running after the second stretch only because the gate in between
  // restarted the timer.
  race.info->blockTime = 4;
  BindCar();
  controller->StartRace("Loop");
  Countdown();
  Frames(150);
  Pass(0, 0);
  Frames(150);
  EXPECT_EQ(State(), "RUNNING") << "the gate restarted the timer";
  const float clock = controller->elapsedTime;
  // At this scale the 500 frames add almost nothing to game time, while at normal speed they would
  // be far over the limit.
  td::Time::SetTimeScale(1e-9f);
  Frames(500);
  // The scale has to be back at 1 before the last frames, or the gate timer would not reach its
  // limit.
  td::Time::SetTimeScale(1);
  EXPECT_EQ(State(), "RUNNING") << "a paused game holds the gate timer";
  EXPECT_NEAR(controller->elapsedTime, clock, 1e-4) << "and the race clock";
  // With the 150 frames since the gate this makes 210, which is past the four seconds.
  Frames(60);
  EXPECT_EQ(State(), "FAILED");
  EXPECT_EQ(controller->resultTitleText->text, "Time is up");
  EXPECT_TRUE(result->IsActiveSelf());
  EXPECT_EQ(race.chains[0]->NextGate(), "");
}

TEST_F(RaceControllerTest, TheZoneOffersItsRaceAndStartLoadsItsScene) {
  BindCar();
  Frames();
  EXPECT_FALSE(offer->IsActiveSelf());
  car->transform()->SetPosition({0, 0, -30});
  Frames();
  EXPECT_TRUE(offer->IsActiveSelf());
  EXPECT_EQ(controller->offerHolder->raceNameText->text, "Loop");
  // Leaving the zone takes the offer away again.
  Park();
  Frames();
  EXPECT_FALSE(offer->IsActiveSelf());

  // This application runs no scene of the table, so the race's scene is another one: it is
  // handed the race and loaded through the preloader.
  car->transform()->SetPosition({0, 0, -30});
  // The car is back in the zone and the offer is open again before the start button is used.
  Frames();
  race.info->loadingScene = TarnScene::LEVEL_2;
  controller->OnBtnStartRace();
  EXPECT_TRUE(app.GetLog().Contains("RaceController: the race 'Loop' runs in scene 6, which is not in the scene table"));
  // The scene is checked before anything is stored, so a failed start leaves no race behind for
  // the next level to pick up.
  EXPECT_FALSE(SceneTransaction::Instance().ContainsKey(RaceController::RACE_NAME_TAG)) << "nothing handed over";
  // Both the race's scene and the preloader have to be known for the load to go ahead.
  app.AddScene(Tarn::BuildIndex(TarnScene::LEVEL_2), "Level2", [](td::Application&) {});
  app.AddScene(Tarn::BuildIndex(TarnScene::PRELOADER), "Preview", [](td::Application&) {});
  controller->OnBtnStartRace();
  // This controller does not run the race itself; it leaves the game type, the race's name and the
  // scene to load for the level that opens next.
  EXPECT_EQ(State(), "IDLE");
  SceneTransaction& handOff = SceneTransaction::Instance();
  EXPECT_EQ(handOff.Get(SceneTransaction::GAME_TYPE_TAG, GameType::FREE_RIDE), GameType::RACE);
  EXPECT_EQ(handOff.GetString(RaceController::RACE_NAME_TAG, ""), "Loop");
  EXPECT_TRUE(Tarn::SceneLoader::Storage::Instance()->loadScene);
  EXPECT_EQ(Tarn::SceneLoader::Storage::Instance()->sceneIndex, Tarn::BuildIndex(TarnScene::LEVEL_2));
}

// A level opened for a race starts it once the player's car is bound, whichever comes first.
TEST_F(RaceControllerTest, TheGameTypeRaceStartsTheNamedRaceWhenTheCarIsBound) {
  for (bool carFirst : {false, true}) {
    SCOPED_TRACE(carFirst ? "car bound first" : "controller first");
    // Undoes the binding of the previous pass, so that the car is unbound again when the
    // controller-first order is tried or the order changes.
    PlayerCarEvents::Release();
    // Takes the fixture's own controller out of play, leaving the one on the other object to
    // answer the binding.
    main->SetActive(false);
    SceneTransaction& handOff = SceneTransaction::Instance();
    handOff.Put(SceneTransaction::GAME_TYPE_TAG, GameType::RACE);
    handOff.Put(RaceController::RACE_NAME_TAG, std::string("Loop"));
    td::GameObject* other = app.CreateGameObject("OtherMain");
    if (carFirst) BindCar();
    auto* r = other->AddComponent<RaceController>();
    Frames();
    // With the car bound first, the new controller starts the race within these frames; without a
    // car it has to wait.
    EXPECT_EQ(RaceController::StateName(r->state), std::string(carFirst ? "COUNTDOWN" : "IDLE"));
    // No frame runs between this and the next check, so binding the car has to start the race at
    // once.
    if (!carFirst) BindCar();
    EXPECT_EQ(RaceController::StateName(r->state), std::string("COUNTDOWN"));
    EXPECT_EQ(car->transform()->GetPosition(), td::Vector3(0, 0, -10));
    // The controller is removed and the car moved away before the next pass, which then has to
    // start its own race and bring the car back to the start.
    app.Destroy(other);
    Frames();
    Park();
  }
}

}  // namespace
}  // namespace game::test
