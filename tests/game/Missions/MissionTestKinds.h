// SPDX-License-Identifier: MIT
#pragma once
// A mission kind for the framework's tests: every hook appends "Hook" (with what it saw
// when that matters) to a shared record, and the countdown's values are kept with the
// game time they came at.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "game/Missions/CoroutineHost.h"
#include "game/Missions/TimedMission.h"

namespace game::test {

class RecordingMission : public TimedMission {
  TD_TYPE(RecordingMission, TimedMission)

 public:
  static void Register(td::TypeBuilder<RecordingMission>&) {}

  std::vector<std::string>* record = nullptr;
  std::vector<std::pair<float, double>> timerValues;  // seconds left, game time
  td::Ref<CoroutineHost> host;                        // where the reset runs, when set

  using Mission::FirstTimeTutorialShown;
  using Mission::TimeToUnlock;

 protected:
  void OnMissionStart() override { Note("OnMissionStart"); }
  void OnMissionEnd(bool success) override { Note(std::string("OnMissionEnd(") + (success ? "true" : "false") + ")"); }
  void OnReward() override { Note("OnReward"); }
  void OnMissionReset() override { Note("OnMissionReset"); }
  void OnMissionDisable() override { Note("OnMissionDisable"); }
  void OnTimerUpdate(float time) override { timerValues.emplace_back(time, GetApplication().GetTime().time); }
  td::Behaviour& ResetHost() override {
    if (CoroutineHost* h = td::Alive(host)) return *h;
    return *this;
  }

 private:
  void Note(const std::string& hook) {
    if (record) record->push_back(hook + " " + StateName(GetState()));
  }
};

}  // namespace game::test
