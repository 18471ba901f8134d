#pragma once

namespace game {
// Registers the navigation components (GPSNavigator, NavigationTransform). Idempotent.
void RegisterNavigationTypes();
}  // namespace game
