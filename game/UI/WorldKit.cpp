// SPDX-License-Identifier: MIT
#include "game/UI/WorldKit.h"

#include <cmath>


#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactEvents.h"

namespace game {

// Creates world objects and box colliders from poses and boxes. Creation funnels through the
// two-argument Object, which sets the parent and the kit's layer; the other makers then add a
// position, a collider or trigger events. Place and AddBox are static and also work on objects
// made elsewhere, whose layer they leave alone.
td::Vector3 Pose::Right() const {
  const float radians = yaw * td::Mathf::PI / 180;
  // Yaw 0 gives (1, 0, 0); yaw 90, facing +x, gives (0, 0, -1).
  return td::Vector3(std::cos(radians), 0, -std::sin(radians));
}

td::GameObject* WorldKit::Object(const std::string& name, td::GameObject* parent) {
  td::GameObject* go = app_.CreateGameObject(name, parent ? parent->transform() : nullptr);
  go->SetLayer(layer_);
  return go;
}

td::GameObject* WorldKit::Object(const std::string& name, td::GameObject* parent, const Pose& pose) {
  td::GameObject* go = Object(name, parent);
  // Placed after parenting and in world space, so the parent's own position does not shift the
  // result.
  Place(*go, pose);
  return go;
}

td::GameObject* WorldKit::Child(td::GameObject& parent, const std::string& name, td::Vector3 localPosition) {
  td::GameObject* go = Object(name, &parent);
  go->transform()->SetLocalPosition(localPosition);
  return go;
}

void WorldKit::Place(td::GameObject& go, const Pose& pose) {
  go.transform()->SetPositionAndRotation(pose.position, td::Quaternion::Euler(0, pose.yaw, 0));
}

td::GameObject* WorldKit::StaticBox(td::GameObject* parent, const std::string& name, const Box& box) {
  td::GameObject* go = Object(name, parent, Pose{box.centre});
  // The object already stands at the box's centre, so the collider's local centre is zero; passing
  // box.centre again would put a box meant for x 30 at x 60.
  AddBox(*go, {td::Vector3::Zero(), box.size}, false);
  return go;
}

td::GameObject* WorldKit::TriggerBox(td::GameObject* parent, const std::string& name, const Box& box) {
  td::GameObject* go = Object(name, parent, Pose{box.centre});
  AddBox(*go, {td::Vector3::Zero(), box.size}, true);
  return go;
}

td::TriggerEvents* WorldKit::EventBox(td::GameObject* parent, const std::string& name, const Box& box, int mask) {
  auto* events = TriggerBox(parent, name, box)->AddComponent<td::TriggerEvents>();
  // One bit for each layer: 1 << 3 selects layer 3 alone.
  events->mask = mask;
  return events;
}

td::BoxCollider* WorldKit::AddBox(td::GameObject& go, const Box& box, bool trigger) {
  auto* collider = go.AddComponent<td::BoxCollider>();
  collider->SetSize(box.size);
  collider->SetCenter(box.centre);
  collider->SetIsTrigger(trigger);
  return collider;
}

}  // namespace game
