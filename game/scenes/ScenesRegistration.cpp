/*
 * Fills one application with its prefabs first, and then with the menu and level scenes.
 */
#include "game/scenes/ScenesRegistration.h"

#include "game/scenes/CarPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScenes.h"

namespace game {

void RegisterScenes(td::Application& app) {
  RegisterScreenPrefabs(app);
  CarPrefabs::Register(app);
  AddMenuScenes(app);
  AddLevelScenes(app);
}

}  // namespace game
