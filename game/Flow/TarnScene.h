// SPDX-License-Identifier: MIT
#pragma once
// The game's scenes, numbered by their build index (the value passed to a scene load).
// "Init" and "Menu" are fixed names (Constants::INIT_SCENE, MENU_SCENE); the preloader is
// "Preview" (Constants::LOAD_SCENE).

#include <cstdint>

namespace game::Tarn {

enum class TarnScene : int32_t {
  INIT = 0,          // first scene, opened at launch
  MENU = 1,          // main menu
  GARAGE = 2,
  LEVEL_1 = 3,       // first drivable town level
  SELECT_LEVEL = 4,  // game type, start point and level selection
  PRELOADER = 5,     // loading screen that loads the requested scene
  LEVEL_2 = 6,       // second drivable town level
};

constexpr int BuildIndex(TarnScene scene) { return static_cast<int>(scene); }

}  // namespace game::Tarn

namespace game {
using Tarn::TarnScene;
}
