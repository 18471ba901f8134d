// SPDX-License-Identifier: MIT
#pragma once
// Ties a scene object to a mission's state. Its mission collects it when the mission is
// enabled (only while this object is active then) and switches it on every change:
//
//   type            Available  Running  Closed
//   ENABLE_OWNED    inactive   active   inactive   what the mission shows while it runs
//   DISABLE_OWNED   active     inactive inactive   what invites the player (start marker)
//
// Any other type value is left alone.

#include "engine/core/Behaviour.h"

namespace game {

class Mission;

class MissionObject : public td::Behaviour {
  TD_TYPE(MissionObject, td::Behaviour)

 public:
  enum class MissionObjectType { ENABLE_OWNED = 0, DISABLE_OWNED = 1 };

  static void Register(td::TypeBuilder<MissionObject>& t);

  td::Ref<Mission> owner;
  MissionObjectType type = MissionObjectType::ENABLE_OWNED;
};

}  // namespace game
