// SPDX-License-Identifier: MIT
#pragma once
// What makes the towns feel alive, added by the level builders: the day cycle on the sun,
// street lights that the cycle switches, glowing windows, a picture screen, a blinking and
// a broken lamp, a scrolling sign, per-layer view distances for the cameras; and the
// background music that the menu, the garage and the levels each bring (the first one
// plays on through later scenes, the others remove themselves).
//
// The sun is a scene view (SUN_VIEW_ID) with a NetworkSun whose componentsToDisable holds
// the town's day cycle: alone or as a room's master client the cycle turns it, in a room
// the master's sun rotation reaches the others, whose cycle stands.

#include <span>

#include "engine/math/Vector3.h"

namespace td {
class Application;
class Camera;
class GameObject;
class Light;
}  // namespace td

namespace game {

struct Ambience {
  // The layer of small props (lamps, screens, signs) that cameras stop drawing early.
  static constexpr int PROP_LAYER = 11;
  static constexpr int PROP_DISTANCE = 150;
  static constexpr int STREET_LIGHT_COUNT = 4;
  static constexpr const char* MUSIC_OBJECT = "BackgroundMusic";
  // The sun's scene view id, the same in every town.
  static constexpr int SUN_VIEW_ID = 1;

  enum class Cycle { CONTROLLER, SIMPLE };

  // Street lights go on the given points (STREET_LIGHT_COUNT of them), named
  // "StreetLight0".., under "StreetLights"; the town's windows glow at night.
  static void AddToTown(td::Application& app, td::GameObject& town, td::Light& sun, Cycle cycle,
                        std::span<const td::Vector3> streetLights, td::GameObject& windows);
  // Prop layer distances on a camera's object.
  static void AddViewDistances(td::Camera& camera);
  static void AddMusic(td::Application& app);
};

}  // namespace game
