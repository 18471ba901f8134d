// SPDX-License-Identifier: MIT
#include "game/Environment/EmitRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace game {

// Finds the material anew on each call and caches nothing, so a changed index or sharing flag
// takes effect at the next call, though a list collected earlier keeps the material it was given.
void EmitRenderer::Register(td::TypeBuilder<EmitRenderer>& t) {
  t.Field("materialIndex", &EmitRenderer::materialIndex);
  t.Field("useSharedMaterial", &EmitRenderer::useSharedMaterial);
}

std::shared_ptr<td::Material> EmitRenderer::material() const {
  auto* renderer = GetComponent<td::MeshRenderer>();
  if (!renderer) return nullptr;
  return useSharedMaterial ? renderer->GetSharedMaterialAt(materialIndex) : renderer->GetMaterialAt(materialIndex);
}

}  // namespace game
