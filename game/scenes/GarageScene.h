// SPDX-License-Identifier: MIT
#pragma once
// The garage scene (GarageScene.cpp): the catalogue's cars one at a time on a turntable,
// bought, opened and customised through GarageController2, and the paint studio.

namespace td {
class Application;
}

namespace game {

struct GarageScene {
  static constexpr int COLOR_BUTTONS = 8;
  static constexpr int CATEGORY_BUTTONS = 8;
  static constexpr int BRUSH_BUTTONS = 8;
  static constexpr int PLATE_CHARACTERS = 8;
  static constexpr int PART_BUTTONS = 4;
};

void BuildGarage(td::Application& app);

}  // namespace game
