// SPDX-License-Identifier: MIT
#pragma once
// Attaches the scene's reflection object (a registered prefab) to a given object, for
// scene-bound calls: a car that drives into a tunnel gets the tunnel's reflections.

#include <string>

#include "engine/core/Behaviour.h"

namespace td {
class GameObject;
}

namespace game {

class ReflectionManager : public td::Behaviour {
  TD_TYPE(ReflectionManager, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ReflectionManager>& t);

  std::string sceneReflectionPrefab;  // prefab name; empty: none

  // A copy of the prefab as a child of obj, its local placement kept; null (nothing made)
  // when either is missing; an unregistered prefab is logged by the engine.
  td::GameObject* ApplyReflection(td::GameObject* obj);
};

}  // namespace game
