/*
 * Adds the game's multiplayer components to the engine's type registry, from the matchmaker to the
 * networked cars, transforms and sun. The application parameter stays unnamed because nothing here
 * uses it. A further component of this module needs its own line here to be registered by this
 * call.
 */
#include "game/Multiplayer/MultiplayerRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Multiplayer/MultiplayerSpawnController.h"
#include "game/Multiplayer/NetworkCar.h"
#include "game/Multiplayer/NetworkObject.h"
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"
#include "game/Multiplayer/ProfileHolder.h"

namespace game {

void RegisterMultiplayer(td::Application&) {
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
}

}  // namespace game
