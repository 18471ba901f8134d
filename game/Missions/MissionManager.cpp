// SPDX-License-Identifier: MIT
#include "game/Missions/MissionManager.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

// Keeps missions mutually exclusive by listening to the start and finish events of each one.
// OnEnable collects the missions and stores one Subscription for each, the two handlers hide or
// reopen the others as events arrive, and OnDisable uses the stored ids to unhook. A mission that
// becomes active after OnEnable has run is not followed until the manager is enabled again.
void MissionManager::Register(td::TypeBuilder<MissionManager>& t) {
  t.Property("activeMission", [](const MissionManager& m) {
    Mission* active = td::Alive(m.activeMission);
    return active ? active->gameObject()->GetName() : std::string();
  });
  t.Property("missionCount", [](const MissionManager& m) { return static_cast<int>(m.missions.size()); });
}

void MissionManager::OnEnable() {
  missions.clear();
  td::Ref<MissionManager> self(this);
  for (Mission* mission : GetApplication().FindObjectsOfType<Mission>()) {
    missions.emplace_back(mission);
    Subscription s{mission, 0, 0};
    // The listener captures a Ref instead of a bare this, so an event that arrives once the
    // manager is gone does nothing.
    s.started = mission->onStarted.AddListener([self](Mission& m) {
      if (MissionManager* mm = td::Alive(self)) mm->OnMissionStarted(m);
    });
    s.finished = mission->onFinished.AddListener([self](Mission& m) {
      if (MissionManager* mm = td::Alive(self)) mm->OnMissionFinished(m);
    });
    subscriptions_.push_back(s);
  }
}

void MissionManager::OnDisable() {
  for (const Subscription& s : subscriptions_) {
    if (Mission* m = s.mission.Get()) {
      m->onStarted.RemoveListener(s.started);
      m->onFinished.RemoveListener(s.finished);
    }
  }
  subscriptions_.clear();
}

void MissionManager::OnMissionStarted(Mission& started) {
  activeMission = &started;
  for (const td::Ref<Mission>& ref : missions)
    if (Mission* m = td::Alive(ref); m && m != &started) m->HideMission();
}

void MissionManager::OnMissionFinished(Mission& finished) {
  for (const td::Ref<Mission>& ref : missions)
    if (Mission* m = td::Alive(ref); m && m != &finished) m->ShowMission();
  // A finish reported by a mission other than the active one leaves activeMission as it was.
  if (activeMission.Get() == &finished) activeMission.Reset();
}

}  // namespace game
