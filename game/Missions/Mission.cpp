// SPDX-License-Identifier: MIT
#include "game/Missions/Mission.h"

#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Selectable.h"
#include "game/Missions/MissionObject.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/UnlockTime.h"

namespace game {
namespace {

// Holds the state machine shared by the mission kinds: two flags give the state, and each
// transition sets them before updating the mission objects and calling the kind's hooks. The
// finish date in the preferences drives the lock, from which DisableMission computes the delay of
// a routine that calls ResetMission. That routine may run on another component, so its host and
// handle are kept together for cancelling. StartMission can be diverted by the tutorial, whose
// button closes the panel and calls StartMission again.
constexpr int TUTORIAL_SHOWN = 1;
// Also the default when reading the key, so an absent key and a stored -1 mean the same.
constexpr int TUTORIAL_NOT_SHOWN = -1;

}  // namespace

void Mission::Register(td::TypeBuilder<Mission>& t) {
  t.Field("logs", &Mission::logs)
      .Field("missionID", &Mission::missionID)
      .Field("missionName", &Mission::missionName)
      .Field("showAlways", &Mission::showAlways)
      .Field("alwaysShowTutorial", &Mission::alwaysShowTutorial)
      .Field("lockMinutesAfterComplete", &Mission::lockMinutesAfterComplete)
      .Field("tutorialShown", &Mission::tutorialShown)
      .Property("Finished", [](const Mission& m) { return m.Finished(); })
      .Property("Started", [](const Mission& m) { return m.Started(); })
      .Property("state", [](const Mission& m) { return std::string(StateName(m.GetState())); })
      .Property(
          "LastFinishedDate", [](const Mission& m) { return m.LastFinishedDate(); },
          [](Mission& m, const td::Value& v) {
            bool ok = false;
            const int64_t ticks = v.AsInt(&ok);
            // A value that does not convert leaves the stored date alone and is reported as
            // refused.
            if (ok) m.SetLastFinishedDate(ticks);
            return ok;
          })
      .Property("TimeToUnlock", [](const Mission& m) { return m.TimeToUnlock(); })
      .Property("resetPending", [](const Mission& m) { return m.IsResetPending(); })
      .Property("missionObjectCount", [](const Mission& m) { return static_cast<int>(m.missionObjects.size()); })
      .Property("firstTimeTutorial", [](const Mission& m) {
        td::GameObject* p = m.firstTimeTutorial.Get();
        return p ? p->GetName() : std::string();
      });
  t.Method("ShowMission", &Mission::ShowMission)
      .Method("ResetMission", &Mission::ResetMission)
      .Method("StartMission", &Mission::StartMission)
      .Method("FinishMission", &Mission::FinishMission)
      .Method("FinishIfRunning", &Mission::FinishIfRunning)
      .Method("StartIfAvailable", &Mission::StartIfAvailable)
      .Method("DisableMission", &Mission::DisableMission)
      .Method("HideMission", &Mission::HideMission);
}

const char* Mission::StateName(State state) {
  switch (state) {
    case State::AVAILABLE: return "Available";
    case State::RUNNING: return "Running";
    case State::CLOSED: return "Closed";
  }
  return "Available";
}

// The product is rounded to float: 30 minutes give 17,999,998,976 ticks instead of 18,000,000,000,
// about 0.1 ms short.
int64_t Mission::LockTicks(float minutes) {
  const float ticks = minutes * TICKS_PER_MINUTE;
  // NaN needs its own test because it compares false with everything and would otherwise reach the
  // cast. Infinity is caught by the limit below.
  if (std::isnan(ticks) || ticks <= 0) return 0;
  // The largest float below 2^63; anything from there on would not convert.
  constexpr float LIMIT = 9.2233715e18f;
  if (ticks >= LIMIT) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(ticks);
}

Mission::State Mission::GetState() const {
  if (started_) return State::RUNNING;
  if (finished_) return State::CLOSED;
  return State::AVAILABLE;
}

// ---------------------------------------------------------------- lifecycle

void Mission::OnEnable() {
  // Rebuilt on each enable, so enabling again does not list an object twice.
  missionObjects.clear();
  for (MissionObject* mo : GetApplication().FindObjectsOfType<MissionObject>())
    if (mo->owner.Get() == this) missionObjects.emplace_back(mo);
  CloseTutorialPanel();
  ShowMission();
}

void Mission::OnDisable() {
  // The engine stops the routines running on this component (a reset on another host
  // outlives it by design). A disabled mission leaves no help open that would start it.
  CloseTutorialPanel();
  // Without this, a press of the button could still start the disabled mission.
  UnwireTutorialButton();
}

// ---------------------------------------------------------------- operations

void Mission::ShowMission() {
  Log("Show");
  if (TimeToUnlock() <= 0 || showAlways) ResetMission();
  else DisableMission();
}

void Mission::ResetMission() {
  Log("Reset");
  // A reset pending from an earlier close would otherwise fire into this availability
  // (or a run started from it).
  CancelPendingReset();
  // The flags come first because UpdateMissionObjects derives visibility from them.
  SetFlags(false, false);
  UpdateMissionObjects();
  // With alwaysShowTutorial set, this is what makes the tutorial due again for the new
  // availability.
  tutorialShown = false;
  OnMissionReset();
}

void Mission::StartMission() {
  if (ShowFirstTimeTutorial()) return;
  Log("Start");
  SetFlags(true, false);
  UpdateMissionObjects();
  // The base's hook precedes the kind's, so OnMissionStart finds the framework part already
  // running.
  OnRunning();
  OnMissionStart();
  onStarted.Invoke(*this);
}

void Mission::FinishMission(bool success) {
  Log(std::string("Finish ") + (success ? "True" : "False"));
  // Fires before the flags change, so listeners still see the mission as running.
  onMissionFinish.Invoke();
  // Closed before any hook runs, so a FinishIfRunning call made from one of them does nothing.
  SetFlags(false, true);
  OnClosing();
  UpdateMissionObjects();
  // Must precede DisableMission, which computes the reset delay from this date; with the old date
  // the lock could already count as over. Failed runs are stored too.
  SetLastFinishedDate(GetApplication().GetClock().UtcNowTicks());
  if (success) OnReward();
  OnMissionEnd(success);
  // Sets the same flags and calls OnClosing again, so an OnClosing override must accept two calls
  // per finish.
  DisableMission();
  onFinished.Invoke(*this);
}

void Mission::StartIfAvailable() {
  if (GetState() == State::AVAILABLE) StartMission();
}

void Mission::FinishIfRunning(bool success) {
  if (Started()) FinishMission(success);
}

// Closes the mission and schedules its reopening from the remaining lock: 15,000,000 ticks left
// become a wait of 1.5 seconds.
void Mission::DisableMission() {
  Log("Disable");
  SetFlags(false, true);
  CloseTutorialPanel();
  OnClosing();
  UpdateMissionObjects();
  OnMissionDisable();
  // The old routine has to be stopped before its handle is overwritten below, or two resets would
  // be pending.
  CancelPendingReset();
  td::Behaviour& host = ResetHost();
  // An inactive (or dying) host cannot run the reset; the mission shows itself again when
  // next enabled.
  if (!host.gameObject()->IsActiveInHierarchy() || host.IsPendingDestroy()) return;
  // A real division: whole seconds would reopen the mission up to a second early.
  const double seconds = static_cast<double>(TimeToUnlock()) / TICKS_PER_SECOND;
  // Remembered because the routine must be stopped on the component that runs it, and ResetHost
  // may be overridden.
  resetHost_ = &host;
  resetRoutine_ = host.StartRoutine(ResetLater(td::Ref<Mission>(this), seconds));
}

void Mission::HideMission() {
  Log("Hide");
  SetFlags(false, true);
  CloseTutorialPanel();
  OnClosing();
  UpdateMissionObjects();
  OnMissionDisable();
}

// Static, with a Ref taken by value, because the host can outlive the mission during the wait. A
// mission destroyed meanwhile is skipped.
td::Routine Mission::ResetLater(td::Ref<Mission> mission, double seconds) {
  co_await td::Seconds(seconds);
  if (Mission* m = td::Alive(mission)) {
    // The handle is cleared first because ResetMission cancels a pending reset, which would
    // otherwise be this very routine.
    m->resetRoutine_ = {};
    m->resetHost_.Reset();
    m->ResetMission();
  }
}

bool Mission::IsResetPending() const { return resetRoutine_.IsRunning(); }

void Mission::CancelPendingReset() {
  if (td::Behaviour* host = td::Alive(resetHost_)) host->StopRoutine(resetRoutine_);
  resetRoutine_ = {};
  resetHost_.Reset();
}

// The flags are written nowhere else, and no caller passes true for both.
void Mission::SetFlags(bool started, bool finished) {
  started_ = started;
  finished_ = finished;
}

// ---------------------------------------------------------------- mission objects

void Mission::UpdateMissionObjects() {
  for (const td::Ref<MissionObject>& ref : missionObjects)
    if (MissionObject* mo = td::Alive(ref)) ManagerMissionObject(*mo);
}

// While the mission is closed both handled types are inactive. Other types are left untouched, for
// an override to manage.
void Mission::ManagerMissionObject(MissionObject& mo) {
  bool active = false;
  switch (mo.type) {
    case MissionObject::MissionObjectType::ENABLE_OWNED: active = started_; break;
    case MissionObject::MissionObjectType::DISABLE_OWNED: active = !started_ && !finished_; break;
    default: return;
  }
  mo.gameObject()->SetActive(active);
}

// ---------------------------------------------------------------- stored values

int64_t Mission::LastFinishedDate() const { return ExtendedPrefs::GetLong(FinishedKey(), 0); }

void Mission::SetLastFinishedDate(int64_t ticks) { ExtendedPrefs::SetLong(FinishedKey(), ticks); }

// Finished at tick 1,000,000,000 with a one-minute lock of 600,000,000, at tick 1,200,000,000
// there are 400,000,000 left, or 40 seconds. A negative remainder becomes 0.
int64_t Mission::TimeToUnlock() const {
  // The stored date is outside data: saturate rather than wrap.
  const int64_t unlockAt = AddTicksSaturating(LastFinishedDate(), LockTicks(lockMinutesAfterComplete));
  const int64_t left = AddTicksSaturating(unlockAt, -GetApplication().GetClock().UtcNowTicks());
  return left < 0 ? 0 : left;
}

// ---------------------------------------------------------------- tutorial

bool Mission::FirstTimeTutorialShown() const {
  // alwaysShowTutorial bypasses the stored value, leaving the per-availability flag to decide.
  if (PlayerPrefs::GetInt(TutorialKey(), TUTORIAL_NOT_SHOWN) == TUTORIAL_SHOWN && !alwaysShowTutorial) return true;
  return tutorialShown;
}

void Mission::SetFirstTimeTutorialShown(bool shown) {
  PlayerPrefs::SetInt(TutorialKey(), shown ? TUTORIAL_SHOWN : TUTORIAL_NOT_SHOWN);
}

td::Button* Mission::WiredTutorialButton() const { return tutorialListener_ ? td::Alive(tutorialButton_) : nullptr; }

void Mission::UnwireTutorialButton() {
  // From the button it was added to, which need not be the first one any more.
  if (td::Button* button = td::Alive(tutorialButton_); button && tutorialListener_)
    button->onClick.RemoveListener(*tutorialListener_);
  tutorialButton_.Reset();
  tutorialListener_.reset();
}

bool Mission::ShowFirstTimeTutorial() {
  if (FirstTimeTutorialShown()) {
    // A car touches the start marker with several colliders at once: while the panel is
    // open only its button starts the mission, not a second contact behind it.
    if (td::GameObject* open = td::Alive(firstTimeTutorial); open && open->IsActiveSelf()) return true;
    // The start goes ahead from here, so the button's listener is no longer needed.
    UnwireTutorialButton();
    return false;
  }
  Log("Show first time tutorial");
  // Recorded when the tutorial comes due, not when its button is pressed, so closing the panel
  // unanswered still counts as shown.
  SetFirstTimeTutorialShown(true);
  tutorialShown = true;
  td::GameObject* panel = td::Alive(firstTimeTutorial);
  // Without a panel nothing could start the mission later: start it now.
  if (!panel) return false;
  panel->SetActive(true);
  // A panel closed without a press keeps its listener. Adding another would make one press call
  // StartMission twice.
  if (!WiredTutorialButton()) {
    if (td::Button* button = panel->GetComponentInChildren<td::Button>()) {
      td::Ref<Mission> self(this);
      tutorialButton_ = button;
      tutorialListener_ = button->onClick.AddListener([self] {
        if (Mission* m = td::Alive(self)) {
          // Must come before StartMission: while the panel is open, ShowFirstTimeTutorial returns
          // true and the start would be held back again.
          m->CloseTutorialPanel();
          m->StartMission();
        }
      });
    }
  }
  return true;
}

void Mission::CloseTutorialPanel() {
  if (td::GameObject* panel = td::Alive(firstTimeTutorial)) panel->SetActive(false);
}

void Mission::Log(std::string_view message) const {
  if (!logs) return;
  GetApplication().GetLog().Info("Mission [" + gameObject()->GetName() + "] : " + std::string(message));
}

}  // namespace game
