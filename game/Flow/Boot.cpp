#include "game/Boot.h"

#include "engine/core/Application.h"
#include "engine/core/EngineTypes.h"

namespace game {

void Boot(td::Application& app) {
  td::RegisterEngineTypes();
  (void)app;  // the game's scenes register here as they are built
}

}  // namespace game
