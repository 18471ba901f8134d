// SPDX-License-Identifier: MIT
#pragma once
// Mission objects that come and go with the objects that own them (a convoy's lead car,
// say). A MissionOwner announces its ID through the class-wide events when it is enabled
// (onSpawned) and disabled (onDestroyed); every OwnedMission listening then switches its
// `mission` object: on a spawn, active exactly when the ID is its ownerId; on a
// destruction, inactive exactly when it is. Without a `mission` both do nothing. The
// events are per application, like every class-wide event of the game.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace game {

class MissionOwner : public td::Behaviour {
  TD_TYPE(MissionOwner, td::Behaviour)

 public:
  using StringDelegate = td::Event<const std::string&>;

  static void Register(td::TypeBuilder<MissionOwner>& t);
  static StringDelegate& onSpawned();
  static StringDelegate& onDestroyed();

  std::string ID = "owner";

  void OnEnable() override;
  void OnDisable() override;
};

class OwnedMission : public td::Behaviour {
  TD_TYPE(OwnedMission, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<OwnedMission>& t);

  std::string ownerId = "owner";
  td::Ref<td::GameObject> mission;  // the object switched

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSpawned(const std::string& id);
  void OnDestroyed(const std::string& id);

  int spawnedListener_ = 0;
  int destroyedListener_ = 0;
};

}  // namespace game
