// SPDX-License-Identifier: MIT
#pragma once
// The picture behind the menu and level-selection screens, drawn here by code: a town's
// street at dusk seen from the road, a sky fading from deep blue to the sunset, two rows of
// houses with lit windows, the road running to the horizon with its lane lines, and a car
// driving away with its tail lamps on. The same picture every time (a fixed seed), drawn
// once per application.

#include <memory>

namespace td {
class Application;
class Sprite;
class Texture2D;
}  // namespace td

namespace game {

struct Backdrop {
  // A quarter of the screen: the interface stretches it, and a menu opens without waiting.
  static constexpr int WIDTH = 640, HEIGHT = 360;
  static std::shared_ptr<td::Texture2D> Draw(int width = WIDTH, int height = HEIGHT);
  static std::shared_ptr<td::Sprite> SpriteOf(td::Application& app);
};

}  // namespace game
