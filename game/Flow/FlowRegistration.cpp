#include "game/Flow/FlowRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Flow/Build.h"
#include "game/Flow/LevelLoader.h"
#include "game/Flow/MainMenuController.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/ScreenFader.h"
#include "game/Flow/SelectLevelController.h"
#include "game/Flow/Tutorial.h"

namespace game {

void RegisterFlow(td::Application&) {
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
