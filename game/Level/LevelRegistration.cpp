#include "game/Level/LevelRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Level/GameCanvas.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/Level/PlayerBehaviour.h"
#include "game/Level/PlayerCarCamera.h"
#include "game/Level/PlayerController.h"
#include "game/Level/SpawnPointController.h"

namespace game {

void RegisterLevel(td::Application&) {
  td::RegisterType<GameController3>();
  td::RegisterType<GuiController3>();
  td::RegisterType<GameCanvas>();
  td::RegisterType<PlayerController>();
  td::RegisterType<PlayerBehaviour>();
  td::RegisterType<PlayerCarCamera>();
  td::RegisterType<SpawnPointController>();
}

}  // namespace game
