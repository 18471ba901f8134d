// SPDX-License-Identifier: MIT
#include "game/Missions/MissionObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/Missions/Mission.h"

namespace game {

// Exposes a mission object's type as a field and its owner as the name of the owning mission's
// object, empty without one.
void MissionObject::Register(td::TypeBuilder<MissionObject>& t) {
  t.Field("type", &MissionObject::type);
  t.Property("owner", [](const MissionObject& mo) {
    Mission* m = mo.owner.Get();
    return m ? m->gameObject()->GetName() : std::string();
  });
}

}  // namespace game
