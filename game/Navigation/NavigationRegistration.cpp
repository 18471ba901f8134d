#include "game/Navigation/NavigationRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/NavigationTransform.h"

namespace game {

void RegisterNavigation(td::Application&) {
  td::RegisterType<GPSNavigator>();
  td::RegisterType<NavigationTransform>();
}

}  // namespace game
