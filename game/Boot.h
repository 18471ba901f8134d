#pragma once
// The game's entry point: registers its component types, prefabs and scene table with an
// application. The runner and the scenario tests call it before loading the first scene.

namespace td {
class Application;
}

namespace game {

void Boot(td::Application& app);

}  // namespace game
