// SPDX-License-Identifier: MIT
#include "game/Missions/MissionsRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Car/CarRegistration.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Level/LevelRegistration.h"
#include "game/Missions/BoxesMission.h"
#include "game/Missions/CargoMission.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CoroutineHost.h"
#include "game/Missions/CpController.h"
#include "game/Missions/DeliveryMission.h"
#include "game/Missions/FreightMissionController.h"
#include "game/Missions/GirlMission.h"
#include "game/Missions/Mission.h"
#include "game/Missions/MissionManager.h"
#include "game/Missions/MissionObject.h"
#include "game/Missions/MissionOwner.h"
#include "game/Missions/ObjectTransportationMission.h"
#include "game/Missions/RaceController.h"
#include "game/Missions/RaceInfo.h"
#include "game/Missions/TimedMission.h"
#include "game/Missions/TupleMissionController.h"
#include "game/Missions/WheelsMission.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "game/UI/UIRegistration.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "platform/animator/Animator.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Makes the missions module's components known to the engine by type, in order of dependency.
// Engine, physics, UI, vehicle and animator types go first, then the game modules this one builds
// on, and last the module's own missions, cargo parts and races. A component added to this module
// needs its own RegisterType line here before scenes can reach it by name.
void RegisterMissions(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterPhysicsTypes();
  td::RegisterUiTypes();
  td::vehicle::RegisterVehicleTypes();
  td::animator::RegisterAnimatorTypes();
  // The game modules take the application, unlike the engine and platform calls above, which take
  // no argument.
  RegisterProfile(app);
  RegisterCar(app);
  RegisterUI(app);
  RegisterNavigation(app);
  RegisterFlow(app);
  RegisterLevel(app);
  RegisterEnvironment(app);
  td::RegisterType<Mission>();
  td::RegisterType<TimedMission>();
  // A MissionObject refers back to its Mission through owner.
  td::RegisterType<MissionObject>();
  td::RegisterType<MissionManager>();
  // MissionOwner and OwnedMission hold no reference to each other; they meet only through ID
  // strings sent over shared events, so a scene that uses the pair needs both.
  td::RegisterType<MissionOwner>();
  td::RegisterType<OwnedMission>();
  td::RegisterType<CoroutineHost>();
  td::RegisterType<DeliveryMission>();
  // Cargo, convoy and passenger runs.
  td::RegisterType<CargoMission>();
  td::RegisterType<ObjectTransportationMission>();
  // Derives from ObjectTransportationMission, registered just before it, and its own Register is
  // empty, so it adds no fields or methods.
  td::RegisterType<CaseTransportationMission>();
  td::RegisterType<TransportableObject>();
  td::RegisterType<BoxesMission>();
  td::RegisterType<TransportableBox>();
  td::RegisterType<WheelMissionDialog>();
  td::RegisterType<WheelsMission>();
  td::RegisterType<WheelMissionWheel>();
  td::RegisterType<FreightMissionController>();
  td::RegisterType<TupleMissionController>();
  td::RegisterType<CortageZone>();
  td::RegisterType<CortageCar>();
  td::RegisterType<CortageColumn>();
  td::RegisterType<GirlMissionData>();
  td::RegisterType<GirlMission>();
  td::RegisterType<GirlFinishController>();
  // Races and checkpoints.
  td::RegisterType<RaceInfo>();
  td::RegisterType<RaceInfoHolder>();
  td::RegisterType<Checkpoint>();
  td::RegisterType<Checkpoints>();
  // RaceController looks up a CpController around the race zone and gets the Checkpoints chain
  // from it, so a playable race needs these types together.
  td::RegisterType<CpController>();
  td::RegisterType<RaceController>();
}

}  // namespace game
