/*
 * Fills the application's registries in a fixed sequence: engine component types, then the game's
 * types, then prefabs, then scenes. The last two calls depend on each other's order, since the
 * level registration replaces entries that the general scene registration has made and so has to
 * follow it.
 */
#include "game/Boot.h"

#include "engine/core/Application.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Flow/FlowTypes.h"
#include "game/Flow/LevelTypes.h"
#include "game/Multiplayer/MultiplayerTypes.h"
#include "game/Profile/ProfileCatalogueTypes.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScenes.h"

namespace game {

void Boot(td::Application& app) {
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterAudioTypes();
  td::RegisterPhysicsTypes();
  RegisterFlowTypes();
  RegisterProfileCatalogueTypes();
  RegisterMultiplayerTypes();
  RegisterLevelTypes();
  RegisterPrefabs(app);
  CarPrefabs::Register(app);
  RegisterScenes(app);
  RegisterLevelScenes(app);  // the two towns replace the empty level entries
}

}  // namespace game
