// SPDX-License-Identifier: MIT
#pragma once
// The base of missions with a countdown. While running, OnTimerUpdate is handed the
// seconds left every TimerUpdateTime seconds of game time, from missionTime down to 0
// (with the defaults 300, 299.5, ..., 0: 601 values, the first a frame after the start);
// TimerUpdateTime after the hook saw 0 the mission fails (FinishMission(false)), locked
// for the same time as a success. Closing the mission (a finish, a lock, the manager
// hiding it) stops the countdown, and a start stops any earlier one before its own.

#include <string>

#include "engine/core/Routine.h"
#include "game/Missions/Mission.h"

namespace game {

class TimedMission : public Mission {
  TD_TYPE(TimedMission, Mission)

 public:
  static constexpr float TIMER_UPDATE_TIME = 0.5f;
  static constexpr const char* TIME_FORMAT = "{0}:{1:00}";

  static void Register(td::TypeBuilder<TimedMission>& t);
  // "{0}:{1:00}" for whole seconds left (a fraction is dropped; negatives read as 0), the
  // countdown label of every timed kind.
  static std::string TimeLabel(float seconds);

  float missionTime = 300;  // seconds

  float TimerUpdateTime() const { return timerUpdateTime_; }
  bool IsCountingDown() const { return timerCoroutine.IsRunning(); }

  void OnEnable() override;

 protected:
  TimedMission() = default;

  // Seconds left, every TimerUpdateTime while running.
  virtual void OnTimerUpdate(float time) = 0;

  void OnRunning() override;
  void OnClosing() override;

  td::RoutineHandle timerCoroutine;

 private:
  td::Routine Countdown();
  void StopCountdown();

  float timerUpdateTime_ = TIMER_UPDATE_TIME;
};

}  // namespace game
