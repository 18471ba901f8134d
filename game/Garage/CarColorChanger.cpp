// SPDX-License-Identifier: MIT
#include "game/Garage/CarColorChanger.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/Garage/CarColorRule.h"

namespace game {

// Colours flow from the randomizer's OnEnable into SetColor on each changer, and from there
// through CarColorRule into the material. SetColor looks the renderer up again when the kept
// reference is dead, so it does not depend on Awake having run first.
void CarColorChanger::Awake() { meshRenderer = GetComponent<td::MeshRenderer>(); }

void CarColorChanger::SetColor(td::Color color) {
  if (!td::Alive(meshRenderer)) meshRenderer = GetComponent<td::MeshRenderer>();
  td::MeshRenderer* r = meshRenderer.Get();
  if (!r) return;
  if (std::shared_ptr<td::Material> own = r->GetMaterial()) CarColorRule::Apply(*own, color);
}

void CarColorRandomizer::Register(td::TypeBuilder<CarColorRandomizer>& t) {
  t.Property("colorCount", [](const CarColorRandomizer& r) { return static_cast<int>(r.randomColors.size()); });
}

void CarColorRandomizer::OnEnable() {
  // An empty list leaves nothing to index, so the cars keep their present colour.
  if (randomColors.empty()) return;
  td::Random& random = GetApplication().GetRandom();
  const int count = static_cast<int>(randomColors.size());
  // The draw is inside the loop, so two changers on one car can differ; with three colours the
  // index is 0, 1 or 2.
  for (CarColorChanger* changer : gameObject()->GetComponentsInChildren<CarColorChanger>(false))
    changer->SetColor(randomColors[static_cast<size_t>(random.Range(0, count))]);
}

}  // namespace game
