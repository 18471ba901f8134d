#include "game/Missions/MissionsRegistration.h"

#include "engine/core/TypeInfo.h"

namespace game {

void RegisterMissions(td::Application&) {}

}  // namespace game
