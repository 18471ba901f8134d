#include "game/Missions/MissionsRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Car/CarRegistration.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CpController.h"
#include "game/Missions/RaceController.h"
#include "game/Missions/RaceInfo.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "game/UI/UIRegistration.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

void RegisterMissions(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterPhysicsTypes();
  td::RegisterUiTypes();
  td::vehicle::RegisterVehicleTypes();
  RegisterProfile(app);
  RegisterCar(app);
  RegisterUI(app);
  RegisterNavigation(app);
  RegisterFlow(app);
  // Races and checkpoints.
  td::RegisterType<RaceInfo>();
  td::RegisterType<RaceInfoHolder>();
  td::RegisterType<Checkpoint>();
  td::RegisterType<Checkpoints>();
  td::RegisterType<CpController>();
  td::RegisterType<RaceController>();
}

}  // namespace game
