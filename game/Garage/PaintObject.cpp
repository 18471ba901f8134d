// SPDX-License-Identifier: MIT
#include "game/Garage/PaintObject.h"

#include "engine/core/GameObject.h"

namespace game {

// Exposes the renderer beside this marker as a property, looked up at each read rather than
// cached.
void PaintObject::Register(td::TypeBuilder<PaintObject>& t) {
  t.Property("getRenderer", [](const PaintObject& p) { return static_cast<td::Object*>(p.getRenderer()); });
}

td::Renderer* PaintObject::getRenderer() const { return GetComponent<td::Renderer>(); }

}  // namespace game
