/*
 * Makes the components of scene flow, menus and the level known to the type registry, so that they
 * can be reached by name. The first group holds the same types as RegisterFlowTypes in
 * FlowTypes.cpp; the second adds those a running level needs. The two functions keep separate
 * lists, so a type added to one does not appear in the other.
 */
#include "game/Flow/FlowRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Flow/Build.h"
#include "game/Flow/CarBehaviour.h"
#include "game/Flow/GameCanvas.h"
#include "game/Flow/GameController3.h"
#include "game/Flow/GuiController3.h"
#include "game/Flow/LevelLoader.h"
#include "game/Flow/MainMenuController.h"
#include "game/Flow/PlayerBehaviour.h"
#include "game/Flow/PlayerController.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/ScreenFader.h"
#include "game/Flow/SelectLevelController.h"
#include "game/Flow/SpawnPlacesHolder.h"
#include "game/Flow/SpawnPointController.h"
#include "game/Flow/Tutorial.h"

namespace game {

// The application is left unnamed because registration goes by the template argument alone and
// needs nothing from it.
void RegisterFlow(td::Application&) {
  // Scene flow and menus.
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
  // The level.
  td::RegisterType<GameController3>();
  td::RegisterType<GuiController3>();
  td::RegisterType<GameCanvas>();
  td::RegisterType<PlayerController>();
  td::RegisterType<PlayerBehaviour>();
  td::RegisterType<SpawnPointController>();
  td::RegisterType<SpawnPlacesHolder>();
  td::RegisterType<CarBehaviour>();
}

}  // namespace game
