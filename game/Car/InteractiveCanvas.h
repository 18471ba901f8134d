// SPDX-License-Identifier: MIT
#pragma once
// The HUD canvas that holds the buttons over car parts: one button per part, registered by
// ShowInteractive and put, after every frame's updates, at the screen position of its part
// as the active camera sees it. The active camera is the cached one while it is enabled on
// an active object, else the first such camera of the scene. A part whose object has gone
// loses its entry and its button.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace td {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace td

namespace game {

class InteractiveCarObject;

class InteractiveCanvas : public td::Behaviour {
  TD_TYPE(InteractiveCanvas, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveCanvas>& t);

  std::string defaultPrefab;
  td::Ref<td::Canvas> canvas;
  td::Ref<td::Camera> activeCamera;

  struct Entry {
    td::Ref<InteractiveCarObject> part;
    td::Ref<td::RectTransform> button;
  };
  const std::vector<Entry>& objects() const { return objects_; }

  // Creates `prefab` (or defaultPrefab when empty) under the canvas and registers its
  // rectangle for the part, replacing (and destroying) a button it had; null when the
  // template does not exist.
  td::GameObject* ShowInteractive(InteractiveCarObject* interactive, const std::string& prefab);
  // Destroys the part's button and forgets it; false when it had none.
  bool DestroyInteractive(InteractiveCarObject* interactive);
  // The camera buttons are placed for (see above), or null.
  td::Camera* ActiveCamera();

  void Awake() override;
  void LateUpdate() override;

 private:
  std::vector<Entry> objects_;
};

}  // namespace game
