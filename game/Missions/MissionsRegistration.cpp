#include "game/Missions/MissionsRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "game/Level/LevelRegistration.h"
#include "game/Missions/CoroutineHost.h"
#include "game/Missions/DeliveryMission.h"
#include "game/Missions/Mission.h"
#include "game/Missions/MissionManager.h"
#include "game/Missions/MissionObject.h"
#include "game/Missions/MissionOwner.h"
#include "game/Missions/TimedMission.h"

namespace game {

void RegisterMissions(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  RegisterLevel(app);
  td::RegisterType<Mission>();
  td::RegisterType<TimedMission>();
  td::RegisterType<MissionObject>();
  td::RegisterType<MissionManager>();
  td::RegisterType<MissionOwner>();
  td::RegisterType<OwnedMission>();
  td::RegisterType<CoroutineHost>();
  td::RegisterType<DeliveryMission>();
}

}  // namespace game
