// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The car systems module's entry: registers Gasoline, Horn, Siren, Blinker and
// InteractiveCarObject so that scenes, messages and scenarios reach them by name, after
// the engine's and the vehicle package's types and the Profile module it builds on. Calling
// it again is harmless.
void RegisterCar(td::Application& app);
}  // namespace game
