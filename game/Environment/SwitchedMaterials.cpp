// SPDX-License-Identifier: MIT
#include "game/Environment/SwitchedMaterials.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

// Three components that write one look to a material or renderer in OnEnable and another in
// OnDisable. DynamicMaterial swaps whole materials, while the other two change colours on a
// material that stays in place. DynamicMaterials alone needs an earlier step: its Awake must read
// the colours before OnEnable overwrites them.
void DynamicMaterial::Register(td::TypeBuilder<DynamicMaterial>& t) { (void)t; }

void DynamicMaterial::OnEnable() {
  if (td::Renderer* r = td::Alive(meshRenderer)) r->SetMaterial(activeMaterial);
}

void DynamicMaterial::OnDisable() {
  if (td::Renderer* r = td::Alive(meshRenderer)) r->SetMaterial(defaultMaterial);
}

void DynamicMaterials::Register(td::TypeBuilder<DynamicMaterials>& t) { (void)t; }

void DynamicMaterials::Awake() {
  // Overwrites whatever defaultColor was set to. Entries without a material are skipped here and
  // in both switches.
  for (DynamicMaterial& entry : dynamicMaterials)
    if (entry.material) entry.emissionColor.defaultColor = entry.material->GetColor(EMISSION);
}

void DynamicMaterials::OnEnable() {
  for (DynamicMaterial& entry : dynamicMaterials)
    if (entry.material) entry.material->SetColor(EMISSION, entry.emissionColor.color);
}

void DynamicMaterials::OnDisable() {
  for (DynamicMaterial& entry : dynamicMaterials)
    if (entry.material) entry.material->SetColor(EMISSION, entry.emissionColor.defaultColor);
}

void DynamicShaderColors::Register(td::TypeBuilder<DynamicShaderColors>& t) {
  t.Field("materialIndex", &DynamicShaderColors::materialIndex);
}

void DynamicShaderColors::OnEnable() { Apply(true); }
void DynamicShaderColors::OnDisable() { Apply(false); }

void DynamicShaderColors::Apply(bool on) {
  td::Renderer* r = td::Alive(renderer);
  if (!r) return;
  // Looked up again on each switch, so a material put into the slot in the meantime is the one
  // that gets the colours.
  auto material = r->GetMaterialAt(materialIndex);
  if (!material) return;
  // Entries are written in order, so the later one wins when a colour name appears twice.
  for (const DynamicColor& c : colors) material->SetColor(c.colorName, on ? c.enabled : c.disabled);
}

}  // namespace game
