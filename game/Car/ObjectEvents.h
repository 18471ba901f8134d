// SPDX-License-Identifier: MIT
#pragma once
// Two small scene components for wiring parts of a scene together:
//   ObjectEvents    raises onEnabled / onDisabled as the component is enabled / disabled
//   TriggeredObject shows its objects while a collider of an object tagged tagName is
//                   inside its trigger (hidden when the scene starts and when disabled)

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace td {
class GameObject;
}

namespace game {

class ObjectEvents : public td::Behaviour {
  TD_TYPE(ObjectEvents, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ObjectEvents>& t);

  td::SceneEvent onEnabled;
  td::SceneEvent onDisabled;

  void OnEnable() override { onEnabled.Invoke(); }
  void OnDisable() override { onDisabled.Invoke(); }
};

class TriggeredObject : public td::Behaviour {
  TD_TYPE(TriggeredObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TriggeredObject>& t);

  std::vector<td::Ref<td::GameObject>> triggeredObjects;
  std::string tagName = "Player";

  void Start() override { SetShown(false); }
  void OnDisable() override { SetShown(false); }
  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  bool Tagged(td::Collider* other) const;
  void SetShown(bool shown);
};

}  // namespace game
