// SPDX-License-Identifier: MIT
#pragma once
// The game's scene table and prefabs: each scene of TarnScene at its build index, built
// by a function that places the scene's objects and sets their designer values.

#include <string_view>

namespace td {
class Application;
}

namespace game {

struct GameScenes {
  // Scene names. "Init", "Menu" and "Preview" are fixed (Constants); the others are ours.
  static constexpr const char* GARAGE = "Garage";
  static constexpr const char* LEVEL_1 = "Level1";
  static constexpr const char* SELECT_LEVEL = "SelectLevel";
  static constexpr const char* LEVEL_2 = "Level2";

  // This build's identity, published by the first scene.
  static constexpr const char* BUNDLE_NAME = "org.towndrive.game";
  // From the project's version (game/scenes/CMakeLists.txt): "1.0.0", code 100.
  static const char* const VERSION;
  static const int VERSION_CODE;
  // Seconds the logo stays before it fades out towards the menu.
  static constexpr float LOGO_SECONDS = 2.0f;
};

// The scenes around the towns (start-up, menu, garage, level selection, preloader) at their
// build indices; the towns come from AddLevelScenes (LevelScenes.h).
void AddMenuScenes(td::Application& app);
// The interface prefabs those scenes instantiate ("LoadingScreen").
void RegisterScreenPrefabs(td::Application& app);

}  // namespace game
