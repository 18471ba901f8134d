#pragma once

namespace td {
class Application;
}

namespace game {
// The car systems module's entry: registers Gasoline, Horn, Siren, Blinker and
// InteractiveCarObject so that scenes, messages and scenarios reach them by name.
// Calling it again is harmless.
void RegisterCar(td::Application& app);
}  // namespace game
