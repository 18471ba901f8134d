// SPDX-License-Identifier: MIT
#include "game/Missions/TimedMission.h"

#include <cmath>

#include "engine/core/TypeInfo.h"
#include "engine/text/Format.h"

namespace game {

// Runs a mission's countdown as a routine that starts when the mission runs and is stopped when it
// closes.
void TimedMission::Register(td::TypeBuilder<TimedMission>& t) {
  t.Field("missionTime", &TimedMission::missionTime)
      .Property("TimerUpdateTime", [](const TimedMission& m) { return m.TimerUpdateTime(); })
      .Property("countingDown", [](const TimedMission& m) { return m.IsCountingDown(); });
}

std::string TimedMission::TimeLabel(float seconds) {
  // The cap keeps the cast within int; 65.9 becomes 65 and reads "1:05".
  const int whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::fmin(seconds, 1e9f)) : 0;
  return td::Format(TIME_FORMAT, whole / 60, whole % 60);
}

void TimedMission::OnEnable() {
  timerUpdateTime_ = TIMER_UPDATE_TIME;
  Mission::OnEnable();
}

void TimedMission::OnRunning() {
  // Without this, two countdowns would both call the hook.
  StopCountdown();
  timerCoroutine = StartRoutine(Countdown());
}

void TimedMission::OnClosing() { StopCountdown(); }

void TimedMission::StopCountdown() {
  StopRoutine(timerCoroutine);
  timerCoroutine = {};
}

td::Routine TimedMission::Countdown() {
  float timer = missionTime;
  co_await td::NextFrame();
  for (;;) {
    // Zero still counts as time left: a missionTime of 1 reports 1, 0.5 and 0, then fails at -0.5,
    // 1.5 seconds after the first report.
    if (timer >= 0) {
      OnTimerUpdate(timer);
      co_await td::Seconds(timerUpdateTime_);
      timer -= timerUpdateTime_;
    } else {
      FinishMission(false);
      co_await td::NextFrame();
      co_return;
    }
  }
}

}  // namespace game
