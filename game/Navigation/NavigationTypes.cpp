/*
 * Adds GPSNavigator and NavigationTransform to the engine's type registry, with one RegisterType
 * call for each component type.
 */
#include "game/Navigation/NavigationTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/NavigationTransform.h"

namespace game {

void RegisterNavigationTypes() {
  td::RegisterType<GPSNavigator>();
  td::RegisterType<NavigationTransform>();
}

}  // namespace game
