// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The navigation module's entry: registers the GPS map and its projectables, the minimap
// and its trace, the route arrow and the world arrow, after the engine's types and the UI
// module it builds on. Calling it again is harmless.
void RegisterNavigation(td::Application& app);
}  // namespace game
