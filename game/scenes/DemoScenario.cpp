#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelDemoScenario.h"

namespace game {

// The main job's tour drives the whole game: menu, level selection, a single-player drive
// through the preloader, then a multiplayer free ride on the in-process service.
std::string_view DemoScenarioText() { return LevelDemoScenarioText(); }

}  // namespace game
