// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The profile module's entry: registers the money, daily bonus and catalogue components
// (PlayerMoney, DailyBonus, CarStateHolder, CarUnlockTrigger, CarLocked) so that scenes and
// scenarios reach their operations and fields by name. Types are process-wide and
// registered once; calling it again is harmless. The engine's and the networking package's
// types it builds on are registered first.
void RegisterProfile(td::Application& app);
}  // namespace game
