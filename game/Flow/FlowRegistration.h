// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The flow module's entry: registers the scene flow and menu components (scene loading,
// start-up, menus, hints), so that scenes, messages and scenarios reach them by name. The
// scenes that use them are registered by the scenes module. The engine's and vehicle
// package's types and the Profile, Ads and UI modules it builds on are registered first.
// Calling it again is harmless.
void RegisterFlow(td::Application& app);
}  // namespace game
