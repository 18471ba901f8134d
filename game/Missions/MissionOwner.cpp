// SPDX-License-Identifier: MIT
#include "game/Missions/MissionOwner.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/TypeInfo.h"

namespace game {
namespace {

// The class-wide events of one application.
struct MissionOwnerHub final : td::Service {
  MissionOwner::StringDelegate spawned;
  MissionOwner::StringDelegate destroyed;
};

// Leaves an object that already has the wanted state alone, so repeated announcements of one ID do
// not switch it again.
void SetActiveIfChanged(td::GameObject& go, bool active) {
  if (go.IsActiveSelf() != active) go.SetActive(active);
}

}  // namespace

void MissionOwner::Register(td::TypeBuilder<MissionOwner>& t) { t.Field("ID", &MissionOwner::ID); }

MissionOwner::StringDelegate& MissionOwner::onSpawned() {
  return td::Application::Current().GetService<MissionOwnerHub>().spawned;
}
MissionOwner::StringDelegate& MissionOwner::onDestroyed() {
  return td::Application::Current().GetService<MissionOwnerHub>().destroyed;
}

// The ID is read at the moment of each announcement, so changing it while enabled makes the
// destruction carry a different ID from the spawn.
void MissionOwner::OnEnable() { GetApplication().GetService<MissionOwnerHub>().spawned.Invoke(ID); }
void MissionOwner::OnDisable() { GetApplication().GetService<MissionOwnerHub>().destroyed.Invoke(ID); }

void OwnedMission::Register(td::TypeBuilder<OwnedMission>& t) {
  t.Field("ownerId", &OwnedMission::ownerId);
  t.Property("mission", [](const OwnedMission& o) {
    td::GameObject* m = o.mission.Get();
    return m ? m->GetName() : std::string();
  });
}

void OwnedMission::OnEnable() {
  auto& hub = GetApplication().GetService<MissionOwnerHub>();
  td::Ref<OwnedMission> self(this);
  // The returned ids are kept because OnDisable needs them to remove exactly these two listeners
  // from the hub.
  spawnedListener_ = hub.spawned.AddListener([self](const std::string& id) {
    if (OwnedMission* o = td::Alive(self)) o->OnSpawned(id);
  });
  destroyedListener_ = hub.destroyed.AddListener([self](const std::string& id) {
    if (OwnedMission* o = td::Alive(self)) o->OnDestroyed(id);
  });
}

void OwnedMission::OnDisable() {
  auto& hub = GetApplication().GetService<MissionOwnerHub>();
  hub.spawned.RemoveListener(spawnedListener_);
  hub.destroyed.RemoveListener(destroyedListener_);
}

void OwnedMission::OnSpawned(const std::string& id) {
  // With ownerId "a", a spawn of "a" activates the object and a spawn of "b" deactivates it, so
  // the latest spawn decides.
  if (td::GameObject* m = td::Alive(mission)) SetActiveIfChanged(*m, id == ownerId);
}

void OwnedMission::OnDestroyed(const std::string& id) {
  // The test is the reverse of the spawn's: with ownerId "a", the end of "a" deactivates the
  // object and the end of "b" activates it.
  if (td::GameObject* m = td::Alive(mission)) SetActiveIfChanged(*m, id != ownerId);
}

}  // namespace game
