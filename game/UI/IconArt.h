// SPDX-License-Identifier: MIT
#pragma once
// The game's interface pictures, drawn here by code as vector shapes (no image files to
// ship or license): the HUD buttons' icons, the markers of the maps and the face of a
// button. An icon is white on a transparent ground, so an Image's colour tints it; it is
// drawn once per application at SIZE x SIZE pixels, four samples a pixel along each axis
// for smooth edges, and shared by every image that shows it.

#include <memory>

namespace td {
class Application;
class Sprite;
class Texture2D;
}  // namespace td

namespace game {

enum class Icon {
  PAUSE,
  INDICATOR_LEFT,
  INDICATOR_RIGHT,
  HAZARD,
  LIGHTS,
  HORN,
  SIREN,
  CAMERA,
  MAP,
  REFUEL,
  RESET,
  EXIT_CAR,
  PLAYER_ARROW,  // points up, the way the player drives
  STATION,
  MISSION,
  LOCK,
  DIAL,          // a gauge's face: a ring with ticks over three quarters of a turn, open below
  NEEDLE,        // a gauge's needle from the centre straight up; turned about the centre
  BUTTON_FACE,   // a rounded face, white, with a darker rim and a shade along its bottom
};

struct IconArt {
  static constexpr int SIZE = 64;
  static constexpr int SAMPLES = 4;

  // Drawn fresh; `size` pixels square (1 to 1024).
  static std::shared_ptr<td::Texture2D> Draw(Icon icon, int size = SIZE);
  // The application's sprite of the icon, drawn on first use.
  static std::shared_ptr<td::Sprite> SpriteOf(td::Application& app, Icon icon);
  // A button face of exactly `width` x `height` pixels (so its rim stays one pixel wide
  // whatever the button's size), kept per size.
  static std::shared_ptr<td::Sprite> ButtonFace(td::Application& app, int width, int height);
};

}  // namespace game
