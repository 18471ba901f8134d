/*
 * Puts the component types a level is built of into the engine's type registry in one call, group
 * functions first and single components after them. It has no guard of its own, so calling it
 * twice stays harmless only as long as every call it makes can be repeated.
 */
#include "game/Flow/LevelTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Car/CarTypes.h"
#include "game/Flow/CarBehaviour.h"
#include "game/Flow/GameCanvas.h"
#include "game/Flow/GameController3.h"
#include "game/Flow/GuiController3.h"
#include "game/Flow/PlayerBehaviour.h"
#include "game/Flow/PlayerController.h"
#include "game/Flow/SpawnPlacesHolder.h"
#include "game/Flow/SpawnPointController.h"
#include "game/Multiplayer/MultiplayerTypes.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Navigation/NavigationTypes.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

void RegisterLevelTypes() {
  td::vehicle::RegisterVehicleTypes();
  RegisterMultiplayerTypes();
  RegisterCarTypes();
  RegisterNavigationTypes();
  // From here on each component has its own line; types that belong to a group are added in that
  // group's function above.
  td::RegisterType<Tarn::AdsManagerV2>();
  td::RegisterType<ProfileHolder>();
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
