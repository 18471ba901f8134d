// SPDX-License-Identifier: MIT
// The mission framework: the state machine with its side effects in order, the lock
// across launches, the first-time tutorial, the countdown, the manager that lets one
// mission run, the owned mission objects, and how scenarios reach a mission's state.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Selectable.h"
#include "game/Missions/CoroutineHost.h"
#include "game/Missions/MissionManager.h"
#include "game/Missions/MissionObject.h"
#include "game/Missions/MissionOwner.h"
#include "game/Missions/MissionsRegistration.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerPrefs.h"
#include "tests/game/Missions/MissionTestKinds.h"

namespace game::test {
namespace {

using Record = std::vector<std::string>;
using MOType = MissionObject::MissionObjectType;

// Runs missions in a bare application whose clock and frames the tests control. Each
// RecordingMission writes its hook calls, with the state seen at that moment, into one shared
// record, so comparing the list checks order and state together. Locks compare a stored finish
// date with the clock, while countdowns and delayed resets advance with the frames run. The later
// groups put the tutorial, the manager, owners and access by name on top of the same start, finish
// and reset cycle.
constexpr double FRAME = 1.0 / 60.0;
// A fixed date, so that no lock depends on when the tests are run.
const int64_t NOON = *td::TicksFromCivil({2026, 5, 1, 12, 0, 0});
constexpr int64_t MINUTE = td::TICKS_PER_SECOND * 60;

class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    td::RegisterType<RecordingMission>();
    RegisterMissions(app);
    app.GetClock().SetTicks(NOON);
  }

  // A mission on its own object, configured by `setup` before it is first enabled (mission
  // objects made there are collected). Untimed unless setup says otherwise.
  RecordingMission* Make(const std::string& name, const std::function<void(RecordingMission&)>& setup = {}) {
    td::GameObject* go = app.CreateGameObject(name);
    // Inactive while it is set up: enabling shows the mission, which reads its stored lock by name
    // and collects its mission objects. Name, lock and objects must therefore be in place before
    // the object is switched on.
    go->SetActive(false);
    auto* m = go->AddComponent<RecordingMission>();
    m->logs = true;
    // All missions of a test share the record, so the order between two missions can be checked as
    // well.
    m->record = &record;
    m->missionName = name;
    m->missionID = name;
    // Far longer than any test runs, so the countdown cannot end a mission by accident.
    m->missionTime = 1e9f;
    if (setup) setup(*m);
    go->SetActive(true);
    return m;
  }
  td::GameObject* Owned(RecordingMission& m, const std::string& name, MOType type) {
    td::GameObject* go = app.CreateGameObject(name);
    auto* mo = go->AddComponent<MissionObject>();
    // Ownership is this reference; the object is not a child of the mission and is not switched
    // with it.
    mo->owner = &m;
    mo->type = type;
    return go;
  }
  bool Logged(const std::string& line) { return app.GetLog().Contains(line); }

  td::Application app;
  Record record;
};

std::string StateOf(const Mission& m) { return Mission::StateName(m.GetState()); }

// ---------------------------------------------------------------- the state table

TEST_F(MissionTest, EnablingShowsTheMissionAndEachOperationRunsItsSideEffectsInOrder) {
  RecordingMission* m = Make("M");
  EXPECT_EQ(record, (Record{"OnMissionReset Available"}));
  EXPECT_TRUE(Logged("Mission [M] : Show"));
  EXPECT_TRUE(Logged("Mission [M] : Reset"));

  int started = 0, finished = 0;
  m->onStarted.AddListener([&](Mission& who) {
    EXPECT_EQ(&who, m);
    // The state is read inside the callback, which shows whether it had changed before the
    // listener was told.
    record.push_back("onStarted " + StateOf(who));
    ++started;
  });
  m->onFinished.AddListener([&](Mission& who) {
    record.push_back("onFinished " + StateOf(who));
    ++finished;
  });
  m->onMissionFinish.AddListener([&] { record.push_back("onMissionFinish " + StateOf(*m)); });

  // Drops what earlier steps recorded, so the list below holds only what this operation caused.
  record.clear();
  m->StartMission();
  EXPECT_EQ(record, (Record{"OnMissionStart Running", "onStarted Running"}));
  EXPECT_TRUE(Logged("Mission [M] : Start"));

  record.clear();
  // Moves the clock on, so that the stored date can only come from the finish and not from the
  // moment the mission was shown.
  app.GetClock().SetTicks(NOON + 5 * MINUTE);
  m->FinishMission(true);
  // The state changes in the middle of the sequence: onMissionFinish still sees the mission
  // running, while the reward and everything after it see it closed. Code that starts something
  // new in reaction belongs in onFinished, which comes last.
  EXPECT_EQ(record, (Record{"onMissionFinish Running", "OnReward Closed", "OnMissionEnd(true) Closed",
                            "OnMissionDisable Closed", "onFinished Closed"}));
  EXPECT_TRUE(Logged("Mission [M] : Finish True"));
  EXPECT_TRUE(Logged("Mission [M] : Disable"));
  EXPECT_EQ(m->LastFinishedDate(), NOON + 5 * MINUTE);
  EXPECT_EQ(ExtendedPrefs::GetLong("M_finished"), NOON + 5 * MINUTE);
  EXPECT_TRUE(m->IsResetPending());

  record.clear();
  // Hiding a closed mission runs its disable hook again but is no finish: nothing is paid and the
  // listeners' counts stay at 1.
  m->HideMission();
  EXPECT_EQ(record, (Record{"OnMissionDisable Closed"}));
  EXPECT_TRUE(Logged("Mission [M] : Hide"));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(MissionTest, AFailureIsLockedAsLongAsASuccessAndPaysNothing) {
  RecordingMission* won = Make("Won");
  RecordingMission* lost = Make("Lost");
  won->StartMission();
  lost->StartMission();
  record.clear();
  won->FinishMission(true);
  lost->FinishMission(false);
  EXPECT_EQ(record, (Record{"OnReward Closed", "OnMissionEnd(true) Closed", "OnMissionDisable Closed",
                            "OnMissionEnd(false) Closed", "OnMissionDisable Closed"}));
  EXPECT_TRUE(Logged("Mission [Lost] : Finish False"));
  EXPECT_EQ(lost->TimeToUnlock(), won->TimeToUnlock());
  // Compared with 29 and not 30 minutes, because the lock is computed in single precision and
  // comes out slightly short of the half hour.
  EXPECT_GT(lost->TimeToUnlock(), 29 * MINUTE);
}

TEST_F(MissionTest, MissionObjectsFollowTheStateAndInactiveOnesAreNeverCollected) {
  td::GameObject *shown = nullptr, *marker = nullptr, *asleep = nullptr;
  RecordingMission* m = Make("M", [&](RecordingMission& mission) {
    shown = Owned(mission, "Target", MOType::ENABLE_OWNED);
    marker = Owned(mission, "Marker", MOType::DISABLE_OWNED);
    asleep = Owned(mission, "Asleep", MOType::ENABLE_OWNED);
    asleep->SetActive(false);
  });
  // Two of three: the objects are collected when the mission is first enabled, and the one asleep
  // at that moment stays out for good, whatever state follows.
  ASSERT_EQ(m->missionObjects.size(), 2u);
  struct Step {
    const char* state;
    std::function<void()> go;
    bool shownActive, markerActive;
  };
  // The steps run in order, each from the state the one before left. ENABLE_OWNED objects show
  // only while the mission runs and DISABLE_OWNED ones only while it is available, so a closed
  // mission shows neither.
  const Step steps[] = {
      {"Available", [] {}, false, true},
      {"Running", [&] { m->StartMission(); }, true, false},
      {"Closed", [&] { m->FinishMission(true); }, false, false},
      {"Available", [&] { m->ResetMission(); }, false, true},
      {"Closed", [&] { m->HideMission(); }, false, false},
  };
  for (const Step& s : steps) {
    s.go();
    SCOPED_TRACE(s.state);
    EXPECT_EQ(StateOf(*m), s.state);
    EXPECT_EQ(shown->IsActiveSelf(), s.shownActive);
    EXPECT_EQ(marker->IsActiveSelf(), s.markerActive);
    EXPECT_FALSE(asleep->IsActiveSelf());
  }
}

// ---------------------------------------------------------------- the lock

TEST_F(MissionTest, AMissionFinishedAtNoonIsLockedForHalfAnHourAcrossLaunches) {
  struct Case {
    int enteredAtMinute;
    const char* stateOnEntry;
  };
  // Entered at minute 29, the mission is still closed 59 seconds later and opens 1.1 seconds after
  // that, just past the half hour. Entered at minute 31 it is available at once.
  for (const Case c : {Case{29, "Closed"}, Case{31, "Available"}}) {
    SCOPED_TRACE(c.enteredAtMinute);
    // A second application plays the new launch: nothing but the stored finish date connects it to
    // the earlier run.
    td::Application launch;
    launch.MakeCurrent();
    RegisterMissions(launch);
    ExtendedPrefs::SetLong("delivery_finished", NOON);
    launch.GetClock().SetTicks(NOON + c.enteredAtMinute * MINUTE);
    td::GameObject* go = launch.CreateGameObject("Delivery");
    go->SetActive(false);
    auto* m = go->AddComponent<RecordingMission>();
    // The lock's key is built from this name, not from the object's name, and must match the one
    // written above.
    m->missionName = "delivery";
    go->SetActive(true);
    EXPECT_EQ(StateOf(*m), c.stateOnEntry);
    launch.RunFor(59, FRAME);
    EXPECT_EQ(StateOf(*m), c.stateOnEntry);
    launch.RunFor(1.1, FRAME);
    EXPECT_EQ(StateOf(*m), "Available");
    // The launch is destroyed at the end of the round, so the fixture's application has to be
    // current again before that.
    app.MakeCurrent();
  }
}

TEST_F(MissionTest, TheDelayedResetWaitsTheFractionOfASecondToo) {
  // 1.5 s of lock left: whole seconds would reopen the mission after one.
  ExtendedPrefs::SetLong("M_finished", NOON - 30 * MINUTE + 15 * td::TICKS_PER_SECOND / 10);
  // The date lies 30 minutes less 1.5 seconds in the past, which leaves about 1.5 seconds: closed
  // after 1.3 and available after 1.6.
  RecordingMission* m = Make("M", [](RecordingMission& mission) { mission.lockMinutesAfterComplete = 30; });
  // The lock is the single-precision product: 1024 ticks short of 30 minutes.
  ASSERT_EQ(m->TimeToUnlock(), 15 * td::TICKS_PER_SECOND / 10 - 1024);
  app.RunFor(1.3, FRAME);
  EXPECT_EQ(StateOf(*m), "Closed");
  app.RunFor(0.3, FRAME);
  EXPECT_EQ(StateOf(*m), "Available");
}

TEST_F(MissionTest, OnlyTheLatestResetIsPendingAndAResetCancelsIt) {
  // 1.0f / 60 of a minute is a lock of one second.
  RecordingMission* m = Make("M", [](RecordingMission& mission) { mission.lockMinutesAfterComplete = 1.0f / 60; });
  m->StartMission();
  m->FinishMission(true);  // a reset due in one second
  m->DisableMission();
  m->DisableMission();
  // The finish and both disables each ask for a delayed reset. Every new one replaces the last, so
  // one routine is left and not three.
  EXPECT_EQ(m->RunningRoutineCount(), 1u);

  app.RunFor(0.5, FRAME);
  // Lets the mission reopen although half of its one-second lock is still to go.
  m->showAlways = true;
  m->ShowMission();  // reopened at once ...
  EXPECT_FALSE(m->IsResetPending());
  m->StartMission();  // ... and running when the old reset was due
  // Now 1.5 seconds after the finish, past the moment the old reset was due. Had it survived, it
  // would have put the running mission back to available.
  app.RunFor(1.0, FRAME);
  EXPECT_EQ(StateOf(*m), "Running");
}

TEST_F(MissionTest, TheLockTimeInTicksIsClampedForValuesThatWouldNotConvert) {
  // Converting a float beyond the range of int64_t to an integer is undefined in C++, so such
  // values have to be caught beforehand. Negative values and not-a-number give no lock, and those
  // too large give the longest one.
  constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
  struct Case {
    float minutes;
    int64_t ticks;
  };
  const Case cases[] = {
      {1, 600000000},
      {30, 17999998976},  // the single-precision product, as locks always were
      {0, 0},
      {-5, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {1e30f, MAX},
      {std::numeric_limits<float>::infinity(), MAX},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Mission::LockTicks(c.minutes), c.ticks) << c.minutes;

  // A huge lock and a stored date at the end of time stay in range.
  ExtendedPrefs::SetLong("Far_finished", MAX);
  // The latest possible date plus the longest lock would overflow and turn negative, which would
  // read as unlocked. The time left must come out positive instead.
  RecordingMission* m = Make("Far", [](RecordingMission& mission) { mission.lockMinutesAfterComplete = 1e30f; });
  EXPECT_EQ(StateOf(*m), "Closed");
  EXPECT_GT(m->TimeToUnlock(), 0);
}

TEST_F(MissionTest, TwoMissionsOfOneNameShareTheirLock) {
  RecordingMission* a = Make("A", [](RecordingMission& m) { m.missionName = "shared"; });
  RecordingMission* b = Make("B", [](RecordingMission& m) { m.missionName = "shared"; });
  a->StartMission();
  a->FinishMission(true);
  // B was never started; showing it again reads the date that A stored under the common name.
  b->ShowMission();
  EXPECT_EQ(StateOf(*b), "Closed");
}

TEST_F(MissionTest, AResetRunsOnItsHostWhileTheMissionsObjectIsInactive) {
  auto* host = app.CreateGameObject("Host")->AddComponent<CoroutineHost>();
  RecordingMission* m = Make("M", [&](RecordingMission& mission) {
    // Set during setup, so the reset scheduled by the finish already runs on the host.
    mission.host = host;
    mission.lockMinutesAfterComplete = 1.0f / 60;
  });
  m->StartMission();
  m->FinishMission(true);
  // A routine on the mission's own object would stop here, and the mission would stay closed.
  m->gameObject()->SetActive(false);
  // A host cannot be disabled, otherwise the resets of the missions that rely on it would be lost.
  host->SetEnabled(false);
  EXPECT_TRUE(host->IsEnabled());
  app.RunFor(1.2, FRAME);
  EXPECT_FALSE(m->Finished());
}

// ---------------------------------------------------------------- the tutorial

struct TutorialPanel {
  td::GameObject* panel = nullptr;
  td::Button* hidden = nullptr;  // the first button, inactive
  td::Button* start = nullptr;   // the first active one
};

// The inactive button is made first, so a search that ignored activity would wire that one, which
// nobody can press.
TutorialPanel MakePanel(td::Application& app) {
  TutorialPanel p;
  p.panel = app.CreateGameObject("Tutorial");
  td::GameObject* hidden = app.CreateGameObject("Hidden", p.panel->transform());
  p.hidden = hidden->AddComponent<td::Button>();
  hidden->SetActive(false);
  p.start = app.CreateGameObject("Start", p.panel->transform())->AddComponent<td::Button>();
  return p;
}

TEST_F(MissionTest, TheFirstTimeTutorialWaitsForItsButtonOncePerMissionIdOrPerAvailability) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always ? "alwaysShowTutorial" : "first time only");
    // The mark is kept under the mission's id, T in both rounds, so it is removed to make each
    // round a first time.
    PlayerPrefs::DeleteKey("T_tutorial");
    TutorialPanel p = MakePanel(app);
    RecordingMission* m = Make("T", [&](RecordingMission& mission) {
      mission.firstTimeTutorial = p.panel;
      mission.alwaysShowTutorial = always;
      mission.missionName = always ? "always" : "once";  // unlocked in each round
    });
    EXPECT_FALSE(p.panel->IsActiveSelf());

    m->StartMission();
    EXPECT_EQ(StateOf(*m), "Available");
    EXPECT_TRUE(p.panel->IsActiveSelf());
    EXPECT_TRUE(Logged("Mission [T] : Show first time tutorial"));
    // Recorded when the help is shown, not when its button is pressed: a player who leaves without
    // starting is not shown it a second time.
    EXPECT_EQ(PlayerPrefs::GetInt("T_tutorial"), 1);
    EXPECT_EQ(m->WiredTutorialButton(), p.start);
    m->StartMission();  // the car's other collider in the start marker: the help stays
    EXPECT_EQ(StateOf(*m), "Available");

    p.start->onClick.Invoke();
    EXPECT_EQ(StateOf(*m), "Running");
    EXPECT_FALSE(p.panel->IsActiveSelf());
    EXPECT_EQ(p.start->onClick.ListenerCount(), 0u);

    m->FinishMission(true);
    // A reset opens the mission despite the lock just set, so the next start can be tried at once.
    // With the mark stored it runs directly, unless the tutorial is always shown and waits for its
    // button again.
    m->ResetMission();
    m->StartMission();
    EXPECT_EQ(StateOf(*m), always ? "Available" : "Running");
    app.Destroy(m->gameObject());
    app.Destroy(p.panel);
    // Lets the destroyed objects go before the next round makes others with the same names.
    app.Step(FRAME);
  }
}

TEST_F(MissionTest, TheTutorialButtonIsWiredOnceAndUnwiredFromTheButtonItWasWiredTo) {
  TutorialPanel p = MakePanel(app);
  RecordingMission* m = Make("T", [&](RecordingMission& mission) {
    mission.firstTimeTutorial = p.panel;
    mission.alwaysShowTutorial = true;
  });
  int starts = 0;
  m->onStarted.AddListener([&](Mission&) { ++starts; });
  m->StartMission();  // shown, the button wired ...
  m->HideMission();   // ... another mission started instead
  m->ResetMission();
  m->StartMission();  // shown again
  // Shown twice but wired once; a second listener would start the mission twice with one press.
  EXPECT_EQ(p.start->onClick.ListenerCount(), 1u);

  // Makes a new search find a different button. Unwiring therefore has to use the button
  // remembered from wiring, or the old listener would stay on the start button.
  p.hidden->gameObject()->SetActive(true);  // the first button is another one now
  p.start->onClick.Invoke();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(p.start->onClick.ListenerCount(), 0u);
  EXPECT_EQ(p.hidden->onClick.ListenerCount(), 0u);
  EXPECT_EQ(m->WiredTutorialButton(), nullptr);

  m->FinishMission(true);
  m->ResetMission();
  m->StartMission();
  // With the panel left open, its button would start a mission that no longer takes part in the
  // game.
  m->SetEnabled(false);  // a disabled mission leaves no help open that would start it
  EXPECT_FALSE(p.panel->IsActiveSelf());
  EXPECT_EQ(p.start->onClick.ListenerCount(), 0u);
}

TEST_F(MissionTest, ADueTutorialWithoutAPanelStartsAtOnceAndIsStillRecorded) {
  RecordingMission* m = Make("T");
  m->StartMission();
  EXPECT_EQ(StateOf(*m), "Running");
  EXPECT_TRUE(Logged("Mission [T] : Show first time tutorial"));
  EXPECT_EQ(PlayerPrefs::GetInt("T_tutorial"), 1);
  // The help counts as given even with nothing to show, so a panel added later does not appear for
  // this player.
  EXPECT_TRUE(m->tutorialShown);
}

// ---------------------------------------------------------------- the countdown

TEST_F(MissionTest, TheCountdownReportsEveryHalfSecondAndFailsHalfASecondAfterZero) {
  double failedAt = -1;
  // 300 seconds make 600 waits of half a second. Each may end up to one frame late, about 10
  // seconds in all, which the 330 seconds run below leave room for.
  RecordingMission* m = Make("Timed", [](RecordingMission& mission) { mission.missionTime = 300; });
  m->onFinished.AddListener([&](Mission&) { failedAt = app.GetTime().time; });
  EXPECT_FLOAT_EQ(m->TimerUpdateTime(), 0.5f);
  const double startedAt = app.GetTime().time;
  m->StartMission();
  // Each wait ends on the first frame at or after its time, so the run takes a little
  // longer than its 300 seconds of countdown.
  app.RunFor(330, FRAME);

  // From 300 down to 0 in steps of 0.5 there are 300 / 0.5 + 1 = 601 reports, since both ends are
  // reported.
  ASSERT_EQ(m->timerValues.size(), 601u);
  for (size_t i = 0; i < m->timerValues.size(); ++i) ASSERT_FLOAT_EQ(m->timerValues[i].first, 300 - 0.5f * i) << i;
  EXPECT_GT(m->timerValues.front().second, startedAt);  // a frame after the start
  EXPECT_TRUE(Logged("Mission [Timed] : Finish False"));
  // Zero is reported first and the failure follows one more wait later, so a player who arrives as
  // the label shows zero still has half a second.
  EXPECT_NEAR(failedAt - m->timerValues.back().second, 0.5, FRAME + 1e-9);
  EXPECT_EQ(StateOf(*m), "Closed");
  EXPECT_FALSE(m->IsCountingDown());
}

TEST_F(MissionTest, ClosingStopsTheCountdownAndAStartNeverRunsTwo) {
  RecordingMission* m = Make("Timed", [](RecordingMission& mission) {
    mission.missionTime = 10;
    // Lets the mission be shown again within the test whatever its lock says.
    mission.showAlways = true;
  });
  m->StartMission();
  app.RunFor(1.1, FRAME);
  m->HideMission();
  EXPECT_FALSE(m->IsCountingDown());
  // Counted right after hiding; a countdown still alive would add about two more reports in the
  // next second.
  const size_t whenHidden = m->timerValues.size();
  app.RunFor(1, FRAME);
  EXPECT_EQ(m->timerValues.size(), whenHidden);

  m->ShowMission();
  m->StartMission();
  m->StartMission();
  // Nothing is lost by clearing after the starts, because the first report comes a frame later.
  m->timerValues.clear();
  app.RunFor(2.1, FRAME);
  // In 2.1 seconds the reports are 10, 9.5, 9, 8.5 and 8. A second countdown would double them.
  ASSERT_EQ(m->timerValues.size(), 5u);
  EXPECT_FLOAT_EQ(m->timerValues.front().first, 10);
  EXPECT_EQ(m->RunningRoutineCount(), 1u);
}

// ---------------------------------------------------------------- the manager

TEST_F(MissionTest, TheManagerLetsOneMissionRunAndReopensTheOthersThatAreNotLocked) {
  RecordingMission* a = Make("A");
  RecordingMission* b = Make("B");
  RecordingMission* locked = Make("Locked");
  // Finished before there is a manager, so this mission is closed by its own lock and not by
  // another mission's start.
  locked->StartMission();
  locked->FinishMission(true);
  // Created last, since it gathers the missions that exist when it is added.
  auto* manager = app.CreateGameObject("Missions")->AddComponent<MissionManager>();
  ASSERT_EQ(manager->missions.size(), 3u);

  a->StartMission();
  EXPECT_EQ(manager->activeMission.Get(), a);
  EXPECT_EQ(StateOf(*b), "Closed");
  // B was hidden because A runs, not because it was finished. It has no timer of its own that
  // could reopen it in the middle of A's run.
  EXPECT_FALSE(b->IsResetPending());
  EXPECT_TRUE(Logged("Mission [B] : Hide"));

  a->FinishMission(true);
  EXPECT_EQ(manager->activeMission.Get(), nullptr);
  // Ending a run makes the manager show the others again, but each still obeys its lock: A was
  // finished just now and Locked before, so only B opens.
  EXPECT_EQ(StateOf(*a), "Closed");
  EXPECT_EQ(StateOf(*b), "Available");
  EXPECT_EQ(StateOf(*locked), "Closed");

  // From here starts go unnoticed: B runs without becoming the active mission, and the others stay
  // as they are.
  manager->SetEnabled(false);
  b->StartMission();
  EXPECT_EQ(manager->activeMission.Get(), nullptr);
  EXPECT_EQ(StateOf(*locked), "Closed");
  EXPECT_EQ(StateOf(*a), "Closed");
}

// ---------------------------------------------------------------- owned missions

TEST_F(MissionTest, OwnedMissionsFollowTheirOwnerComingAndGoing) {
  td::GameObject* target = app.CreateGameObject("Convoy");
  auto* owned = app.CreateGameObject("Owned")->AddComponent<OwnedMission>();
  owned->ownerId = "lead";
  owned->mission = target;
  // Has the matching owner but no mission to switch, so each of the steps below also passes
  // through an empty reference.
  auto* unset = app.CreateGameObject("Unset")->AddComponent<OwnedMission>();
  unset->ownerId = "lead";

  struct Step {
    const char* ownerId;
    bool enable;
    bool targetActive;
  };
  // An owner that appears shows the target if the ids match and hides it if not; one that goes
  // does the reverse.
  const Step steps[] = {
      {"other", true, false},  // another owner appeared: not ours
      {"lead", true, true},
      {"other", false, true},  // another owner went: ours may show
      {"lead", false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.ownerId) + (s.enable ? " spawned" : " destroyed"));
    td::GameObject* go = app.CreateGameObject(std::string("Owner-") + s.ownerId);
    // The owner announces itself when it is enabled, so its id has to be set before that.
    go->SetActive(false);
    go->AddComponent<MissionOwner>()->ID = s.ownerId;
    go->SetActive(true);
    if (!s.enable) {
      // Turned to the opposite of what is expected, so that only the owner's going can make the
      // check pass. It is done after the owner was enabled, because that switches the target too.
      target->SetActive(!s.targetActive);
      go->SetActive(false);
    }
    EXPECT_EQ(target->IsActiveSelf(), s.targetActive);
    app.Destroy(go);
    app.Step(FRAME);
  }
  // A disabled mission must no longer hear owners; otherwise the one added below, with a foreign
  // id, would hide the target.
  owned->SetEnabled(false);
  target->SetActive(true);
  auto* late = app.CreateGameObject("Late")->AddComponent<MissionOwner>();
  late->ID = "other";
  EXPECT_TRUE(target->IsActiveSelf());
}

// ---------------------------------------------------------------- by name

TEST_F(MissionTest, ScenariosReadTheStateByTheKindsOrTheBasesName) {
  Make("Delivery");
  // The kind's own name and those of its bases must all lead to the same component, so a scenario
  // can ask for a mission without knowing its kind.
  for (const char* typeName : {"RecordingMission", "TimedMission", "Mission"}) {
    SCOPED_TRACE(typeName);
    td::Component* c = app.FindComponentByTypeName(typeName, "Delivery");
    ASSERT_NE(c, nullptr);
    const td::PropertyInfo* state = c->GetType().FindProperty("state");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->get(*c).AsString(), "Available");
    EXPECT_NE(c->GetType().FindMethod("FinishMission"), nullptr);
  }
  td::Component* mission = app.FindComponentByTypeName("Mission", "Delivery");
  const td::PropertyInfo* date = mission->GetType().FindProperty("LastFinishedDate");
  // Writing the property goes through to the stored preference, the same value the lock is
  // computed from. Text in place of a number is refused and leaves the stored date as it was.
  ASSERT_TRUE(date->set(*mission, td::Value(NOON)));
  EXPECT_EQ(ExtendedPrefs::GetLong("Delivery_finished"), NOON);
  EXPECT_FALSE(date->set(*mission, td::Value(std::string("soon"))));
  EXPECT_EQ(ExtendedPrefs::GetLong("Delivery_finished"), NOON);

  std::string error;
  // Called with no arguments, as a scenario would; without a tutorial panel the mission goes
  // straight to running.
  ASSERT_TRUE(td::CallByName(app.FindComponentByTypeName("Mission", "Delivery"), "StartMission", {}, &error)) << error;
  EXPECT_EQ(app.FindComponentByTypeName("Mission")->GetType().FindProperty("state")->get(
                *app.FindComponentByTypeName("Mission")).AsString(),
            "Running");
}

}  // namespace
}  // namespace game::test
