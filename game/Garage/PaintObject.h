// SPDX-License-Identifier: MIT
#pragma once
// Marks the object of a car model that the brush paints (its body): the brush painter
// paints the mesh and the renderer of this object.

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace game {

class PaintObject : public td::Component {
  TD_TYPE(PaintObject, td::Component)

 public:
  static void Register(td::TypeBuilder<PaintObject>& t);

  // The renderer on the same object; null when there is none.
  td::Renderer* getRenderer() const;
};

}  // namespace game
