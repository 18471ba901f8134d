// SPDX-License-Identifier: MIT
#pragma once
// The base of every mission kind: a component on its own object with a start marker, the
// objects it shows while it runs, a reward on success and a lock time during which a
// finished (or failed) mission stays closed, across launches too.
//
// States, from the two flags (running and closed never hold together):
//   Available  !Started && !Finished   the start marker invites the player
//   Running     Started                the kind's objects are shown
//   Closed      Finished               locked until TimeToUnlock runs out
//
// Transitions and their side effects, in this order:
//   enabled         mission objects collected, tutorial panel hidden, ShowMission
//   ShowMission     lock over (or showAlways): ResetMission; else DisableMission
//   ResetMission    -> Available; objects updated; OnMissionReset; a pending reset cancelled
//   StartMission    a due tutorial shows its panel and waits for its button (further
//                   calls wait too while the panel is open); else
//                   -> Running; objects updated; OnMissionStart; onStarted
//   FinishMission   onMissionFinish; -> Closed; objects updated; finish date stored;
//                   OnReward (success only); OnMissionEnd; DisableMission; onFinished
//   DisableMission  -> Closed (an open tutorial panel closes); objects updated; OnMissionDisable; the reset scheduled after
//                   the remaining lock time (replacing any pending one)
//   HideMission     -> Closed (an open tutorial panel closes); objects updated; OnMissionDisable; nothing scheduled
// StartMission and FinishMission do not check the state: the start marker is shown only
// while available and a kind tests Started before acting.
//
// Stored values (plain keys): "{missionName}_finished", the moment of the last finish in
// the store's long format (UTC ticks, absent = 0, so two missions of one name share their
// lock); "{missionID}_tutorial", 1 once the first-time tutorial was shown, -1 (or absent)
// before.
//
// A kind derives from Mission (or TimedMission), implements the five hooks and registers
// itself; the hooks are the kind's alone, so it never calls a base version of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace td {
class Button;
}

namespace game {

class MissionObject;

class Mission : public td::Behaviour {
  TD_TYPE(Mission, td::Behaviour)

 public:
  enum class State { AVAILABLE, RUNNING, CLOSED };
  using MissionDelegate = td::Event<Mission&>;

  static constexpr const char* FINISHED_KEY_SUFFIX = "_finished";
  static constexpr const char* TUTORIAL_KEY_SUFFIX = "_tutorial";
  static constexpr float TICKS_PER_MINUTE = 600000000.0f;
  static constexpr double TICKS_PER_SECOND = 10000000.0;

  static void Register(td::TypeBuilder<Mission>& t);
  // "Available", "Running", "Closed".
  static const char* StateName(State state);
  // The lock of `minutes` in ticks: the single-precision product truncated, as designers'
  // lock times always were; a NaN or negative lock is none and a huge one the longest
  // there is, so a value from data never reaches an out-of-range conversion.
  static int64_t LockTicks(float minutes);

  bool logs = false;
  std::string missionID = "ID";         // names the tutorial key
  std::string missionName = "mission";  // names the finish-date key
  bool showAlways = false;              // ignore the lock time
  bool alwaysShowTutorial = false;      // the tutorial once per availability
  td::Ref<td::GameObject> firstTimeTutorial;  // optional panel with a button that starts
  td::SceneEvent onMissionFinish;             // at the beginning of every finish
  float lockMinutesAfterComplete = 30;
  std::vector<td::Ref<MissionObject>> missionObjects;
  MissionDelegate onStarted;   // after a start
  MissionDelegate onFinished;  // at the end of a finish
  bool tutorialShown = false;  // during the current availability

  bool Finished() const { return finished_; }
  bool Started() const { return started_; }
  State GetState() const;

  void ShowMission();
  void ResetMission();
  void StartMission();
  void FinishMission(bool success);
  // StartMission only while available: what a start zone calls, which a car's several
  // colliders enter one after another, so a run starts once.
  void StartIfAvailable();
  // FinishMission only while running: what a zone that a car's several colliders may enter
  // in one step calls, so a finish is paid once.
  void FinishIfRunning(bool success);
  void DisableMission();
  void HideMission();

  // The stored finish moment (UTC ticks, 0 = never).
  int64_t LastFinishedDate() const;
  void SetLastFinishedDate(int64_t ticks);
  // A reset is scheduled and has not fired.
  bool IsResetPending() const;
  // The button the tutorial wired to StartMission, null when none is wired.
  td::Button* WiredTutorialButton() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Mission() = default;

  // True when the tutorial was shown and the start must wait for its button.
  virtual bool ShowFirstTimeTutorial();
  // Switches one mission object for the current state (the base rule in MissionObject.h).
  virtual void ManagerMissionObject(MissionObject& mo);
  // Where the delayed reset runs; a kind whose object goes inactive while closed returns a
  // CoroutineHost here.
  virtual td::Behaviour& ResetHost() { return *this; }
  // Framework points for the bases between Mission and the kinds (the countdown): the
  // mission has just become running / is closing (finish, lock or hide).
  virtual void OnRunning() {}
  virtual void OnClosing() {}

  virtual void OnMissionStart() = 0;
  virtual void OnMissionEnd(bool success) = 0;
  virtual void OnReward() = 0;
  virtual void OnMissionReset() = 0;
  virtual void OnMissionDisable() = 0;

  // Remaining lock in ticks, 0 once over.
  int64_t TimeToUnlock() const;
  bool FirstTimeTutorialShown() const;
  void SetFirstTimeTutorialShown(bool shown);
  // "Mission [{object}] : {message}" when logs is on.
  void Log(std::string_view message) const;

 private:
  std::string FinishedKey() const { return missionName + FINISHED_KEY_SUFFIX; }
  std::string TutorialKey() const { return missionID + TUTORIAL_KEY_SUFFIX; }
  void SetFlags(bool started, bool finished);
  void UpdateMissionObjects();
  void CancelPendingReset();
  void UnwireTutorialButton();
  void CloseTutorialPanel();
  static td::Routine ResetLater(td::Ref<Mission> mission, double seconds);

  bool started_ = false;
  bool finished_ = false;
  td::Ref<td::Behaviour> resetHost_;
  td::RoutineHandle resetRoutine_;
  td::Ref<td::Button> tutorialButton_;
  std::optional<int> tutorialListener_;
};

}  // namespace game
