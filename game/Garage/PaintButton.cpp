// SPDX-License-Identifier: MIT
#include "game/Garage/PaintButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/Garage/CarColorRule.h"

namespace game {

// Applies a paint menu colour in two independent ways: directly to the mask colour of each
// PaintRenderer's material, and as an index passed by name to the tuning components.
void PaintRenderer::SetColor(td::Color color) {
  auto* renderer = GetComponent<td::Renderer>();
  if (!renderer) return;
  if (std::shared_ptr<td::Material> own = renderer->GetMaterial()) own->SetColor(CarColorRule::MASK_COLOR, color);
}

void PaintButton::Register(td::TypeBuilder<PaintButton>& t) {
  t.Method("DoPaint", &PaintButton::DoPaint);
  t.Field("index", &PaintButton::index);
}

void PaintButton::DoPaint() {
  td::Application& app = GetApplication();
  for (PaintRenderer* r : app.FindObjectsOfType<PaintRenderer>()) r->SetColor(color);
  for (td::Component* tuning : app.FindComponentsByTypeName(TUNING_TYPE)) {
    // A component without this method is skipped, so a renamed operation ends the preview silently
    // instead of failing the build.
    if (const td::MethodInfo* setCarColor = tuning->GetType().FindMethod(SET_CAR_COLOR))
      setCarColor->call(*tuning, td::Value(index));
  }
}

}  // namespace game
