// SPDX-License-Identifier: MIT
#include "game/Level/LevelRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Ads/AdsRegistration.h"
#include "game/Car/CarRegistration.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/Level/PlayerBehaviour.h"
#include "game/Level/PlayerCarCamera.h"
#include "game/Level/PlayerController.h"
#include "game/Level/SpawnPointController.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "game/UI/UIRegistration.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Works from the bottom up: engine types, then the network and vehicle packages, then the game
// modules the level builds on, and its own components last. Keep a new dependency above the
// level's own types.
void RegisterLevel(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterAudioTypes();
  td::RegisterPhysicsTypes();
  td::net::RegisterNetworkTypes();
  td::vehicle::RegisterVehicleTypes();
  // The game modules are handed the application, unlike the engine and package registrations
  // above, which take no argument.
  RegisterProfile(app);
  RegisterAds(app);
  RegisterUI(app);
  RegisterCar(app);
  RegisterNavigation(app);
  RegisterMultiplayer(app);
  RegisterFlow(app);
  // A new level component needs its own line in this block and its header included above, or
  // scenes and messages cannot reach it by name.
  td::RegisterType<GameController3>();
  td::RegisterType<GuiController3>();
  td::RegisterType<GameCanvas>();
  td::RegisterType<PlayerController>();
  td::RegisterType<PlayerBehaviour>();
  td::RegisterType<PlayerCarCamera>();
  td::RegisterType<SpawnPointController>();
}

}  // namespace game
