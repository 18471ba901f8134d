// SPDX-License-Identifier: MIT
#pragma once
// Markers on a car model's renderers. RendererHolder names which of the mesh renderer's
// materials on its object is meant; CustomizableToneRenderer marks glass (the tuning
// component's tint goes there) and CustomizableWheelRenderer marks wheels.

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

namespace game {

class RendererHolder : public td::Behaviour {
  TD_TYPE(RendererHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<RendererHolder>& t);

  int materialIndex = 0;

  // The mesh renderer on the same object; null when there is none.
  td::MeshRenderer* Renderer() const;
};

class CustomizableToneRenderer : public RendererHolder {
  TD_TYPE(CustomizableToneRenderer, RendererHolder)

 public:
  static void Register(td::TypeBuilder<CustomizableToneRenderer>& t) { (void)t; }
};

class CustomizableWheelRenderer : public RendererHolder {
  TD_TYPE(CustomizableWheelRenderer, RendererHolder)

 public:
  static void Register(td::TypeBuilder<CustomizableWheelRenderer>& t) { (void)t; }
};

}  // namespace game
