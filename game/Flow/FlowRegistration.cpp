// SPDX-License-Identifier: MIT
#include "game/Flow/FlowRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Ads/AdsRegistration.h"
#include "game/Flow/Build.h"
#include "game/Flow/LevelLoader.h"
#include "game/Flow/MainMenuController.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/ScreenFader.h"
#include "game/Flow/SelectLevelController.h"
#include "game/Flow/Tutorial.h"
#include "game/Profile/ProfileRegistration.h"
#include "game/UI/UIRegistration.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Registers the flow module's component types after everything they build on: the engine, render,
// UI and vehicle types first, then the Profile, Ads and UI modules. The application is only handed
// on to those three modules; the type registrations take no argument.
void RegisterFlow(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::vehicle::RegisterVehicleTypes();
  RegisterProfile(app);
  RegisterAds(app);
  RegisterUI(app);
  // Each flow component needs its own line from here on to be reachable by name. LevelLoader,
  // ScreenFader, MainMenuController and SceneLoader describe the methods, fields or properties
  // they offer in their static Register.
  td::RegisterType<Tarn::SceneLoader>();
  td::RegisterType<BuildBehaviour>();
  td::RegisterType<Patches>();
  td::RegisterType<LockScreenController>();
  td::RegisterType<QuitOnEscapeOrBack>();
  td::RegisterType<LevelLoader>();
  td::RegisterType<ScreenFader>();
  td::RegisterType<ScreenFader1>();
  td::RegisterType<MainMenuController>();
  td::RegisterType<SelectLevelController>();
  td::RegisterType<Level>();
  td::RegisterType<Tutorial>();
  td::RegisterType<HighlightHandle>();
  td::RegisterType<HighlightHandleController>();
}

}  // namespace game
