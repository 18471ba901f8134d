/*
 * Registers the networking package's types and then the matchmaker component, without the other
 * multiplayer components.
 */
#include "game/Multiplayer/MultiplayerTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"
#include "platform/network/NetworkView.h"

namespace game {

void RegisterMultiplayerTypes() {
  td::net::RegisterNetworkTypes();
  td::RegisterType<PhotonMatchmakerBehaviour>();
}

}  // namespace game
