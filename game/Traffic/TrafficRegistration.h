// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The traffic module's entry: registers the traffic cars' stop-and-go and wheels, the
// knock-over props and the contact helpers so that scenes and scenarios reach them by name;
// first the engine's types and the path mover it drives. Calling it again is harmless.
void RegisterTraffic(td::Application& app);
}  // namespace game
