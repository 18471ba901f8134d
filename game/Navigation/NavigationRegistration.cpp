/*
 * Lists the module's component types in one place, with MapProjectable ahead of the
 * LegendMapProjectable derived from it; the application parameter is left unnamed because
 * registration does not use it.
 */
#include "game/Navigation/NavigationRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/MinimapPathGraphic.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Navigation/Navigator.h"

namespace game {

void RegisterNavigation(td::Application&) {
  td::RegisterType<GPSNavigator>();
  td::RegisterType<MapProjectable>();
  td::RegisterType<LegendMapProjectable>();
  td::RegisterType<MinimapController>();
  td::RegisterType<MinimapPathGraphic>();
  td::RegisterType<NavigationTransform>();
  td::RegisterType<Navigator>();
}

}  // namespace game
