// SPDX-License-Identifier: MIT
#include "game/Boot/Boot.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Ads/AdsRegistration.h"
#include "game/Car/CarRegistration.h"
#include "game/Driving/DrivingRegistration.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Level/LevelRegistration.h"
#include "game/Missions/MissionsRegistration.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "game/Traffic/TrafficRegistration.h"
#include "game/UI/UIRegistration.h"
#include "game/scenes/ScenesRegistration.h"
#include "platform/ads/ChartboostClient.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Fills the type registry from the bottom up: engine types, then the platform packages, then the
// game's modules, with the scenes last. The calls run strictly one after another, so a new module
// belongs below those it builds on. RegisterAds registers the engine, render and ad network types
// again by itself; that repetition is harmless and lets the module also be used without this
// function.
void Boot(td::Application& app) {
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterAudioTypes();
  td::RegisterPhysicsTypes();
  td::net::RegisterNetworkTypes();
  td::vehicle::RegisterVehicleTypes();
  td::ads::RegisterAdNetworkTypes();
  // From here on the entries receive the application, because what they register may belong to it
  // and not just to the process.
  RegisterProfile(app);
  RegisterAds(app);
  RegisterCar(app);
  RegisterGarage(app);
  RegisterUI(app);
  RegisterNavigation(app);
  RegisterEnvironment(app);
  RegisterTraffic(app);
  RegisterMultiplayer(app);
  RegisterFlow(app);
  RegisterLevel(app);
  RegisterDriving(app);
  RegisterMissions(app);
  RegisterScenes(app);
}

}  // namespace game
