// SPDX-License-Identifier: MIT
#include "game/Garage/CarPainter.h"

#include "game/Garage/CarColorRule.h"

namespace game {

// Paints one material slot of each listed renderer, either by copying a coloured template into it
// or by colouring the slot directly. Both ways get the slot from PaintSlot, so useClone decides in
// one place whose material changes.
void CarPainter::Register(td::TypeBuilder<CarPainter>& t) {
  t.Field("useClone", &CarPainter::useClone);
  t.Field("materialIndex", &CarPainter::materialIndex);
}

std::shared_ptr<td::Material> CarPainter::PaintSlot(td::Renderer& renderer) const {
  return useClone ? renderer.GetMaterialAt(materialIndex) : renderer.GetSharedMaterialAt(materialIndex);
}

void CarPainter::SetColor(const std::shared_ptr<td::Material>& material, td::Color color) {
  if (!material) return;
  // Without useClone the colour stays in the caller's material after the call.
  std::shared_ptr<td::Material> source = useClone ? std::make_shared<td::Material>(*material) : material;
  CarColorRule::Apply(*source, color);
  for (const auto& ref : renderers) {
    td::Renderer* r = ref.Get();
    if (!td::Alive(ref)) continue;
    std::shared_ptr<td::Material> slot = PaintSlot(*r);
    // When the slot already holds the source itself, the colour is in place and no copy is needed.
    if (slot && slot != source) slot->CopyPropertiesFromMaterial(*source);
  }
}

void CarPainter::SetColor(td::Color color) {
  for (const auto& ref : renderers) {
    if (!td::Alive(ref)) continue;
    if (std::shared_ptr<td::Material> slot = PaintSlot(*ref.Get())) CarColorRule::Apply(*slot, color);
  }
}

}  // namespace game
