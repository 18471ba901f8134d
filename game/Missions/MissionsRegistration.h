// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The missions module's entry: registers the mission framework's and the races' components,
// so that scenes, messages and scenarios reach them by name, after the modules it builds on.
// Calling it again is harmless.
void RegisterMissions(td::Application& app);
}  // namespace game
