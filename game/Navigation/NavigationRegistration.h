#pragma once

namespace td {
class Application;
}

namespace game {
// The navigation module's entry: registers GPSNavigator and NavigationTransform. Calling
// it again is harmless.
void RegisterNavigation(td::Application& app);
}  // namespace game
