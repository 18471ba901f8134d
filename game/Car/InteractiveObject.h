// SPDX-License-Identifier: MIT
#pragma once
// Tapping things in the world. The activator sits on a camera and is bound to a full-screen
// touch surface's pointer-up event: the tap casts a ray from the camera through the point
// where the press began, rayWidth metres long against the layers of mask, and an
// InteractiveObject on the collider it hits raises its interaction.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace td {
class Camera;
struct PointerEventData;
}  // namespace td

namespace game {

class InteractiveObject : public td::Behaviour {
  TD_TYPE(InteractiveObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveObject>& t);

  td::SceneEvent interaction;

  // Raises interaction and logs "NAME: interacted"; a disabled object ignores it.
  void OnInteraction();
};

class InteractiveObjectsActivator : public td::Behaviour {
  TD_TYPE(InteractiveObjectsActivator, td::Behaviour)

 public:
  static constexpr int ALL_LAYERS = ~0;
  static void Register(td::TypeBuilder<InteractiveObjectsActivator>& t);

  int mask = ALL_LAYERS;
  float rayWidth = 2;  // the ray's length, metres
  td::Ref<td::Camera> cam;

  void Awake() override;
  void OnPointerUp(td::PointerEventData& data);
  // The same tap at a screen point (pixels, bottom-left origin); returns the object that
  // took it, or null.
  InteractiveObject* TapAt(td::Vector2 screenPoint);
};

}  // namespace game
