// SPDX-License-Identifier: MIT
#include "game/Profile/ProfileRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/CarUnlockTrigger.h"
#include "game/Profile/DailyBonus.h"
#include "game/Profile/PlayerMoney.h"
#include "platform/network/NetworkView.h"

namespace game {

void RegisterProfile(td::Application&) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterAudioTypes();
  td::RegisterRenderTypes();
  td::net::RegisterNetworkTypes();
  td::RegisterType<PlayerMoney>();
  td::RegisterType<DailyBonus>();
  td::RegisterType<CarStateHolder>();
  td::RegisterType<CarUnlockTrigger>();
  td::RegisterType<CarLocked>();
}

}  // namespace game
