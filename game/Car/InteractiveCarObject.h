// SPDX-License-Identifier: MIT
#pragma once
// A part of a car the walking player can work when near it (a door, the trunk, the hood),
// on a trigger collider of the part. Show, called when the player comes into reach, asks the
// scene's InteractiveCanvas for a button over the part and hands it to OnAdded; Hide, when
// the player leaves, has the canvas take it away and calls OnDestroyed. The concrete parts
// (ButtonGUIObject) say what the button does.
//
// Show does nothing while the part's button exists, so a repeated trigger entry never
// makes a second one. Disabling the part hides its button and enabling shows it again.

#include <string>

#include "engine/core/Behaviour.h"

namespace td {
class GameObject;
class Transform;
}  // namespace td

namespace game {

class InteractiveCanvas;

class InteractiveCarObject : public td::Behaviour {
  TD_TYPE(InteractiveCarObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveCarObject>& t);

  // The button template of this part; empty for the canvas's default one.
  std::string prefab;
  td::Ref<td::Transform> selfTransform;
  td::Ref<InteractiveCanvas> canvas;
  td::Ref<td::GameObject> interactiveGameObject;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void Show();
  virtual void Hide();

  virtual void OnAdded(td::GameObject* interactive) = 0;
  virtual void OnDestroyed() = 0;
  virtual void SetIsOnInteraction(bool onInteraction) = 0;
};

}  // namespace game
