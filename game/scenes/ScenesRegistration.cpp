// SPDX-License-Identifier: MIT
#include "game/scenes/ScenesRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Ads/AdsRegistration.h"
#include "game/Car/CarRegistration.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Level/LevelRegistration.h"
#include "game/Missions/MissionsRegistration.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "game/UI/UIRegistration.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScenes.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

void RegisterScenes(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterAudioTypes();
  td::RegisterPhysicsTypes();
  td::net::RegisterNetworkTypes();
  td::vehicle::RegisterVehicleTypes();
  RegisterProfile(app);
  RegisterAds(app);
  RegisterUI(app);
  RegisterCar(app);
  RegisterGarage(app);
  RegisterNavigation(app);
  RegisterEnvironment(app);
  RegisterMultiplayer(app);
  RegisterFlow(app);
  RegisterLevel(app);
  RegisterMissions(app);
  // Per application; each replaces an entry of the same name, so a second call changes
  // nothing.
  RegisterScreenPrefabs(app);
  CarPrefabs::Register(app);
  AddMenuScenes(app);
  AddLevelScenes(app);
}

}  // namespace game
