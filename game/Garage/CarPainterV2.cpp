// SPDX-License-Identifier: MIT
#include "game/Garage/CarPainterV2.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/Garage/CarColorRule.h"

namespace game {

// Links a car painter to the renderers it colours. OnEnable fills mRenderers, renderers() hands
// out the live ones, and both SetColor forms write through paintMaterial() into each renderer's
// own material. The shared material accessors are separate and are not used for colouring here.
void CarPainterRenderer::Register(td::TypeBuilder<CarPainterRenderer>& t) {
  t.Field("materialIndex", &CarPainterRenderer::materialIndex);
  t.Property("hasPaintMaterial", [](const CarPainterRenderer& r) {
    // The cast is needed because selfRenderer() may store the renderer it finds, while a property
    // getter receives a const object.
    auto& self = const_cast<CarPainterRenderer&>(r);
    td::Renderer* renderer = self.selfRenderer();
    return renderer && r.materialIndex >= 0 && r.materialIndex < renderer->GetMaterialCount();
  });
}

td::Renderer* CarPainterRenderer::selfRenderer() {
  // A dead reference is looked up again, so a replaced renderer is picked up on the next call.
  if (!td::Alive(mRenderer)) mRenderer = GetComponent<td::Renderer>();
  return mRenderer.Get();
}

std::shared_ptr<td::Material> CarPainterRenderer::paintMaterial() {
  td::Renderer* r = selfRenderer();
  return r ? r->GetMaterialAt(materialIndex) : nullptr;
}

bool CarPainterRenderer::paintMaterial(const td::Material& material) {
  std::shared_ptr<td::Material> own = paintMaterial();
  if (!own) return false;
  // Callers may pass the very material the slot holds; that counts as success without a copy.
  if (own.get() != &material) own->CopyPropertiesFromMaterial(material);
  return true;
}

std::shared_ptr<td::Material> CarPainterRenderer::paintSharedMaterial() {
  td::Renderer* r = selfRenderer();
  return r ? r->GetSharedMaterialAt(materialIndex) : nullptr;
}

bool CarPainterRenderer::paintSharedMaterial(const td::Material& material) {
  std::shared_ptr<td::Material> shared = paintSharedMaterial();
  if (!shared) return false;
  if (shared.get() != &material) shared->CopyPropertiesFromMaterial(material);
  return true;
}

void CarPainterV2::Register(td::TypeBuilder<CarPainterV2>& t) {
  t.Property("renderers", [](const CarPainterV2& p) { return static_cast<int>(p.renderers().size()); });
}

void CarPainterV2::OnEnable() {
  // The list outlives a disable, so dead references are dropped before new ones are added.
  std::erase_if(mRenderers, [](const td::Ref<CarPainterRenderer>& r) { return !td::Alive(r); });
  for (CarPainterRenderer* r : gameObject()->GetComponentsInChildren<CarPainterRenderer>(false)) {
    // Several painters can sit in one hierarchy, such as body and wheels, so a renderer joins only
    // the painter it names.
    if (r->painter.Get() != this) continue;
    // On a second enable the same renderers are found again; without this check they would be
    // listed and painted twice.
    if (std::ranges::any_of(mRenderers, [r](const auto& known) { return known.Get() == r; })) continue;
    mRenderers.emplace_back(r);
  }
}

std::vector<CarPainterRenderer*> CarPainterV2::renderers() const {
  std::vector<CarPainterRenderer*> out;
  for (const auto& r : mRenderers)
    if (td::Alive(r)) out.push_back(r.Get());
  return out;
}

void CarPainterV2::SetColor(const std::shared_ptr<td::Material>& material, td::Color color) {
  if (!material) return;
  // The colour goes into a local copy, so the entry's template stays as it was.
  td::Material copy(*material);
  CarColorRule::Apply(copy, color);
  for (CarPainterRenderer* r : renderers()) r->paintMaterial(copy);
}

void CarPainterV2::SetColor(td::Color color) {
  for (CarPainterRenderer* r : renderers()) {
    std::shared_ptr<td::Material> paint = r->paintMaterial();
    if (!paint) continue;
    // Only the colour properties change here; the rest of the paint material is kept, unlike in
    // the overload that copies a whole template.
    CarColorRule::Apply(*paint, color);
  }
}

}  // namespace game
