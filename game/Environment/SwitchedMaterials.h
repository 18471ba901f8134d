// SPDX-License-Identifier: MIT
#pragma once
// Materials switched by enabling and disabling their component (a shop sign that lights
// up, a window that glows): a whole material swap, emission colours, or named colours of
// one material slot.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"
#include "engine/math/Color.h"

namespace game {

// Enabled: the renderer draws activeMaterial; disabled: defaultMaterial. Nothing without
// a renderer.
class DynamicMaterial : public td::Behaviour {
  TD_TYPE(DynamicMaterial, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<DynamicMaterial>& t);

  td::Ref<td::Renderer> meshRenderer;
  std::shared_ptr<td::Material> activeMaterial;
  std::shared_ptr<td::Material> defaultMaterial;

  void OnEnable() override;
  void OnDisable() override;
};

// Enabled: each material's "_EmissionColor" is its entry's colour; disabled: the colour the
// material had when the component was created (remembered before the first enable, so
// disabling gives back the original).
class DynamicMaterials : public td::Behaviour {
  TD_TYPE(DynamicMaterials, td::Behaviour)

 public:
  struct DynamicColor {
    td::Color color = td::Color::White();
    td::Color defaultColor = td::Color::Black();
  };
  struct DynamicMaterial {
    std::shared_ptr<td::Material> material;
    DynamicColor emissionColor;
  };
  static constexpr const char* EMISSION = "_EmissionColor";

  static void Register(td::TypeBuilder<DynamicMaterials>& t);

  std::vector<DynamicMaterial> dynamicMaterials;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Enabled: every entry's colour property of the renderer's material at materialIndex is its
// `enabled` colour; disabled: its `disabled` colour. Nothing without a renderer or for an
// index outside its materials.
class DynamicShaderColors : public td::Behaviour {
  TD_TYPE(DynamicShaderColors, td::Behaviour)

 public:
  struct DynamicColor {
    std::string colorName = "_ShaderColorName";
    td::Color disabled = td::Color::Black();
    td::Color enabled = td::Color::White();
  };

  static void Register(td::TypeBuilder<DynamicShaderColors>& t);

  td::Ref<td::Renderer> renderer;
  int materialIndex = 0;
  std::vector<DynamicColor> colors;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(bool on);
};

}  // namespace game
