// SPDX-License-Identifier: MIT
#include "game/Garage/RendererHolder.h"

#include "engine/core/GameObject.h"

namespace game {

// Exposes a marked renderer's material index and looks up the mesh renderer on the same object at
// each call.
void RendererHolder::Register(td::TypeBuilder<RendererHolder>& t) {
  t.Field("materialIndex", &RendererHolder::materialIndex);
}

td::MeshRenderer* RendererHolder::Renderer() const {
  return const_cast<RendererHolder*>(this)->GetComponent<td::MeshRenderer>();
}

}  // namespace game
