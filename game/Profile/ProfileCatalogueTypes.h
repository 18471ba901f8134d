#pragma once

namespace game {
// Registers the money, daily bonus and catalogue components (PlayerMoney, DailyBonus,
// CarStateHolder, CarUnlockTrigger, CarLocked) so that scenes and scenarios reach their
// operations and fields by name. Idempotent.
void RegisterProfileCatalogueTypes();
}  // namespace game
