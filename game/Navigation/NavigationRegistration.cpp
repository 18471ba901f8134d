// SPDX-License-Identifier: MIT
#include "game/Navigation/NavigationRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Car/CarRegistration.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/MinimapPathGraphic.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Navigation/Navigator.h"
#include "game/UI/UIRegistration.h"

namespace game {

// Registers the navigation components with the type system, after the engine, render and interface
// types and the UI and car modules they build on.
void RegisterNavigation(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  // The GPS map takes its gestures from a detector in the UI folder and its target from player-car
  // events, hence both modules come first.
  RegisterUI(app);
  RegisterCar(app);
  td::RegisterType<GPSNavigator>();
  td::RegisterType<MapProjectable>();
  td::RegisterType<LegendMapProjectable>();
  td::RegisterType<MinimapController>();
  td::RegisterType<MinimapPathGraphic>();
  td::RegisterType<NavigationTransform>();
  // A component added to this module needs its own line in this list.
  td::RegisterType<Navigator>();
}

}  // namespace game
