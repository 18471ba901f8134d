/*
 * Registers the profile's five component types. Registration is by type and process-wide, so the
 * application argument goes unused; a further component needs its own line here.
 */
#include "game/Profile/ProfileRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/CarUnlockTrigger.h"
#include "game/Profile/DailyBonus.h"
#include "game/Profile/PlayerMoney.h"

namespace game {

void RegisterProfile(td::Application&) {
  td::RegisterType<PlayerMoney>();
  td::RegisterType<DailyBonus>();
  td::RegisterType<CarStateHolder>();
  td::RegisterType<CarUnlockTrigger>();
  td::RegisterType<CarLocked>();
}

}  // namespace game
