// SPDX-License-Identifier: MIT
#include "game/Multiplayer/MultiplayerRegistration.h"

#include "engine/core/Application.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Multiplayer/MultiplayerSpawnController.h"
#include "game/Multiplayer/NetworkCar.h"
#include "game/Multiplayer/NetworkObject.h"
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/lobby/RedisLobby.h"
#include "platform/network/NetworkService.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Registers the types the multiplayer module stands on, then its own, and finally gives the
// network service a function that opens a lobby directory from an address. The function is only
// stored here and runs when the service calls it.
void RegisterMultiplayer(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterPhysicsTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::net::RegisterNetworkTypes();
  td::vehicle::RegisterVehicleTypes();
  // These two go before the module's own types because those use them: the spawn controller works
  // with the garage's CarTuningController and the environment's BillboardObject.
  RegisterEnvironment(app);
  RegisterGarage(app);
  td::RegisterType<PhotonMatchmakerBehaviour>();
  td::RegisterType<ProfileHolder>();
  td::RegisterType<ProfileHolderV2>();
  td::RegisterType<ProfileCanvas>();
  td::RegisterType<PlayerInfoHolder>();
  td::RegisterType<MultiplayerSpawnController>();
  td::RegisterType<NetworkObject>();
  td::RegisterType<NetworkCar>();
  td::RegisterType<NetworkCarV2>();
  td::RegisterType<NetworkTransform>();
  td::RegisterType<NetworkSun>();
  // Matchmaking through a fleet's lobby when the network settings or --lobby name one.
  app.GetService<td::net::NetworkService>().SetDirectoryOpener([&app](const std::string& address, std::string& error) {
    // The lambda keeps a reference to app, so app must live as long as the service may call it. A
    // failure's text travels back through error.
    return td::lobby::OpenLobbyDirectory(address, app.GetLog(), error);
  });
}

}  // namespace game
