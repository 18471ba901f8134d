// SPDX-License-Identifier: MIT
#pragma once
// Building blocks for the game's world, the way ScreenKit is for screens: named objects
// under an optional parent, placed by a pose, and the boxes towns are made of. Positions
// are world positions in metres, y up.
//
//   WorldKit world(app);
//   GameObject* town = world.Object("Town");
//   world.StaticBox(town, "House0", {{30, 6, 30}, {24, 12, 24}});
//   world.EventBox(nullptr, "Finish", {{0, 1, 80}, {10, 2, 4}}, 1 << CAR_LAYER)->enter.Bind(&race, "Finish");
//
// A kit made with a layer puts every object it makes on that layer (props, say).

#include <string>

#include "engine/math/Vector3.h"

namespace td {
class Application;
class BoxCollider;
class GameObject;
class TriggerEvents;
}  // namespace td

namespace game {

struct Pose {
  td::Vector3 position;
  float yaw = 0;  // degrees about the vertical axis, 0 facing +z

  // The pose's right hand, level with the ground (unit length).
  td::Vector3 Right() const;
};

// An axis-aligned box: where its centre is and its full size on each axis, metres.
struct Box {
  td::Vector3 centre;
  td::Vector3 size;
};

class WorldKit {
 public:
  static constexpr int DEFAULT_LAYER = 0;

  explicit WorldKit(td::Application& app, int layer = DEFAULT_LAYER) : app_(app), layer_(layer) {}

  // A named object under `parent` (a root object without one), where the parent is.
  td::GameObject* Object(const std::string& name, td::GameObject* parent = nullptr);
  // The same, placed at `pose`.
  td::GameObject* Object(const std::string& name, td::GameObject* parent, const Pose& pose);
  // An object under `parent` at a point of the parent's own space.
  td::GameObject* Child(td::GameObject& parent, const std::string& name, td::Vector3 localPosition);
  // Puts an object at a world pose.
  static void Place(td::GameObject& go, const Pose& pose);

  // An object at the box's centre with a box collider of its size, that cars drive on and
  // bump into.
  td::GameObject* StaticBox(td::GameObject* parent, const std::string& name, const Box& box);
  // The same box as a trigger volume.
  td::GameObject* TriggerBox(td::GameObject* parent, const std::string& name, const Box& box);
  // A trigger box whose TriggerEvents raises enter, stay and exit for colliders on the
  // layers of `mask`.
  td::TriggerEvents* EventBox(td::GameObject* parent, const std::string& name, const Box& box, int mask);
  // A box collider on an existing object, `box` in the object's own space; a trigger volume
  // when asked.
  static td::BoxCollider* AddBox(td::GameObject& go, const Box& box, bool trigger);

 private:
  td::Application& app_;
  int layer_;
};

}  // namespace game
