// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The interface kit's entry: registers the gesture detector, the panels, fades, pictures,
// control relays and messages, after the engine's interface types. Calling it again is
// harmless.
void RegisterUI(td::Application& app);
}  // namespace game
