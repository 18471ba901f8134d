// SPDX-License-Identifier: MIT
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PropertyAccess.h"

namespace td {

// Bounds a group's own opacity and folds the groups on an object and its ancestors into one
// effect, worked out afresh on each query. Registration sends alpha through its getter and setter,
// so a value written by name is clamped like one set in code, while the three flags are plain
// fields.
void CanvasGroup::Register(TypeBuilder<CanvasGroup>& t) {
  ui_detail::AddAccessor<CanvasGroup>(
      "alpha", [](const CanvasGroup& g) { return g.GetAlpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); });
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  t.Call("SetAlpha", ValueKind::FLOAT, [](CanvasGroup& g, const Value& v) { g.SetAlpha(static_cast<float>(v.AsFloat())); });
}

void CanvasGroup::SetAlpha(float alpha) {
  // Both comparisons below are false for NaN, so without this test it would be stored and spread
  // through the products in EffectOn.
  if (std::isnan(alpha)) return;
  alpha_ = alpha < 0 ? 0.0f : (alpha > 1 ? 1.0f : alpha);
}

CanvasGroupEffect CanvasGroup::EffectOn(const GameObject& object) {
  CanvasGroupEffect effect;
  for (const Transform* t = object.transform(); t; t = t->GetParent()) {
    bool stop = false;
    for (auto& c : t->gameObject()->Components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      // A skipped group counts for nothing, so its ignoreParentGroups does not end the walk
      // either.
      if (!g || !g->IsEnabled() || g->IsPendingDestroy()) continue;
      effect.alpha *= g->alpha_;
      effect.interactable = effect.interactable && g->interactable;
      effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Tested only after all components of the object, so groups on one object all count whatever
    // their order.
    if (stop) break;
  }
  return effect;
}

}  // namespace td
