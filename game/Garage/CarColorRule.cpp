// SPDX-License-Identifier: MIT
#include "game/Garage/CarColorRule.h"

#include "engine/render/Material.h"

namespace game {

// Sorts a paint material into a family by its shader name and writes the colour under that
// family's properties. Apply asks the material overload of FamilyOf, which falls back to the main
// colour when there is no shader and otherwise defers to this one.
PaintFamily CarColorRule::FamilyOf(std::string_view name) {
  if (name == MASKED_SHADER || name == CUSTOM_MASKED_SHADER) return PaintFamily::MASKED;
  // The match is exact: "colormask/standard" differs in case, so it ends as MAIN_COLOR.
  if (name == COLOR_MASK_SHADER || name == COLOR_MASK_SPECULAR_SHADER) return PaintFamily::COLOR_MASK;
  return PaintFamily::MAIN_COLOR;
}

PaintFamily CarColorRule::FamilyOf(const td::Material& material) {
  return material.GetShader() ? FamilyOf(material.GetShader()->GetName()) : PaintFamily::MAIN_COLOR;
}

void CarColorRule::Apply(td::Material& material, td::Color color) {
  switch (FamilyOf(material)) {
    case PaintFamily::MASKED: material.SetColor(MASK_COLOR, color); return;
    case PaintFamily::COLOR_MASK:
      for (std::string_view channel : CHANNEL_COLORS) material.SetColor(channel, color);
      return;
    case PaintFamily::MAIN_COLOR: material.SetMainColor(color); return;
  }
}

}  // namespace game
