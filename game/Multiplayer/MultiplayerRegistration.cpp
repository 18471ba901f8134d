#include "game/Multiplayer/MultiplayerRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"
#include "game/Multiplayer/ProfileHolder.h"

namespace game {

void RegisterMultiplayer(td::Application&) {
  td::RegisterType<PhotonMatchmakerBehaviour>();
  td::RegisterType<ProfileHolder>();
}

}  // namespace game
