// SPDX-License-Identifier: MIT
#include "game/Environment/ReflectionManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {

// Exposes the prefab name and the attach call to scenes, and instantiates the prefab under the
// object it is handed.
void ReflectionManager::Register(td::TypeBuilder<ReflectionManager>& t) {
  t.CallAny("ApplyReflection", [](ReflectionManager& m, const td::Value& v) {
    // An argument that is not a game object casts to null, which ApplyReflection turns down
    // without making anything.
    m.ApplyReflection(dynamic_cast<td::GameObject*>(v.AsObject()));
  });
  t.Field("sceneReflectionPrefab", &ReflectionManager::sceneReflectionPrefab);
}

td::GameObject* ReflectionManager::ApplyReflection(td::GameObject* obj) {
  if (sceneReflectionPrefab.empty() || !obj || obj->IsPendingDestroy()) return nullptr;
  return GetApplication().Instantiate(sceneReflectionPrefab, obj->transform());
}

}  // namespace game
