// SPDX-License-Identifier: MIT
#pragma once
// How a colour goes into a car paint material. The car shaders come in three families that
// take the colour under different properties; the family is told by the material's shader
// name, compared exactly (case and spaces count):
//   "Tarn/MaskedStandart(Specular setup)", "Custom/CustomStandard (Specular setup)"
//        -> "_MaskColor"
//   "ColorMask/Standard", "ColorMask/Standard (Specular setup)"
//        -> "_RedColor", "_GreenColor", "_BlueColor" and "_AlphaColor", all the same colour
//   any other name, or no shader -> the main colour ("_Color")

#include <string_view>

#include "engine/math/Color.h"

namespace td {
class Material;
}

namespace game {

enum class PaintFamily { MASKED, COLOR_MASK, MAIN_COLOR };

struct CarColorRule {
  static constexpr std::string_view MASKED_SHADER = "Tarn/MaskedStandart(Specular setup)";
  static constexpr std::string_view CUSTOM_MASKED_SHADER = "Custom/CustomStandard (Specular setup)";
  static constexpr std::string_view COLOR_MASK_SHADER = "ColorMask/Standard";
  static constexpr std::string_view COLOR_MASK_SPECULAR_SHADER = "ColorMask/Standard (Specular setup)";

  static constexpr std::string_view MASK_COLOR = "_MaskColor";
  static constexpr std::string_view CHANNEL_COLORS[4] = {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"};

  static PaintFamily FamilyOf(std::string_view shaderName);
  static PaintFamily FamilyOf(const td::Material& material);
  // Sets the colour under the properties of the material's family.
  static void Apply(td::Material& material, td::Color color);
};

}  // namespace game
