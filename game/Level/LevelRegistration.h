// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The level module's entry: registers the drivable level's components (GameController3,
// GuiController3, GameCanvas, PlayerController, PlayerBehaviour, PlayerCarCamera,
// SpawnPointController), so that scenes, messages and scenarios reach them by name. The
// towns that use them are registered by the scenes module. The engine's and packages' types
// and the modules it builds on (Profile, Ads, UI, Car, Navigation, Multiplayer, Flow) are
// registered first. Calling it again is harmless.
void RegisterLevel(td::Application& app);
}  // namespace game
