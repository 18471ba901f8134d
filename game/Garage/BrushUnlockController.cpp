// SPDX-License-Identifier: MIT
#include "game/Garage/BrushUnlockController.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/Garage/PaintSettings.h"

namespace game {

// Offers one random locked brush as a pickup and unlocks it when it is collected. OnEnable gathers
// the locked brushes from PaintSettings, draws one and dresses and places the holder; OnPickedUp
// passes the stored category and index back to the settings. The optional brush links the two
// steps: while it is empty there is nothing to collect.
void BrushHolder::Register(td::TypeBuilder<BrushHolder>&) {}

void BrushUnlockController::Register(td::TypeBuilder<BrushUnlockController>& t) {
  t.Method("OnPickedUp", &BrushUnlockController::OnPickedUp);
  t.Field("spotIndex", &BrushUnlockController::spotIndex);
  t.Property("hasBrush", [](const BrushUnlockController& c) { return c.brush.has_value(); });
  t.Property("brushCategory", [](const BrushUnlockController& c) { return c.brush ? c.brush->category : -1; });
  t.Property("brushIndex", [](const BrushUnlockController& c) { return c.brush ? c.brush->index : -1; });
  t.Property("brushKey", [](const BrushUnlockController& c) {
    auto settings = PaintSettings::Instance();
    if (!c.brush || !settings) return std::string();
    return settings->categories[c.brush->category].BrushKeyText(c.brush->index);
  });
}

void BrushUnlockController::OnEnable() {
  brush.reset();
  spotIndex = -1;
  BrushHolder* h = td::Alive(holder);
  std::vector<Brush> locked;
  if (auto settings = PaintSettings::Instance())
    for (size_t c = 0; c < settings->categories.size(); ++c) {
      const auto& category = settings->categories[c];
      // The positions in both lists are stored with the texture, because unlocking later addresses
      // the brush by them.
      for (size_t i = 0; i < category.brushes.size(); ++i)
        if (!category.IsBrushAvailable(static_cast<int>(i)))
          locked.push_back({category.brushes[i], static_cast<int>(c), static_cast<int>(i)});
    }
  // Also reached when there are no paint settings, so the holder is hidden then too.
  if (locked.empty()) {
    if (h) h->gameObject()->SetActive(false);
    return;
  }
  td::Random& random = GetApplication().GetRandom();
  // Drawn per brush, not per category: with three locked in one category and one in another, the
  // first is picked three times out of four.
  brush = locked[random.Range(0, static_cast<int>(locked.size()))];
  if (!h) return;
  if (td::Transform* spots = td::Alive(spawnPointsContainer); spots && !spots->Children().empty()) {
    const auto& children = spots->Children();
    spotIndex = random.Range(0, static_cast<int>(children.size()));
    h->transform()->SetPosition(children[spotIndex]->GetPosition());
  }
  if (td::RawImage* image = td::Alive(h->image)) image->texture = brush->texture;
  // A holder drawn in the world shows the brush on its own material.
  if (auto* renderer = h->gameObject()->GetComponent<td::Renderer>())
    if (auto material = renderer->GetMaterial()) material->SetMainTexture(brush->texture);
  // Shown last, once position and picture are set.
  h->gameObject()->SetActive(true);
}

void BrushUnlockController::OnPickedUp() {
  if (!brush) return;
  if (auto settings = PaintSettings::Instance(); settings && brush->category < static_cast<int>(settings->categories.size()))
    settings->categories[brush->category].UnlockBrush(brush->index);
  // Emptied after the unlock, so a second pickup call before the next enable does nothing.
  brush.reset();
  if (BrushHolder* h = td::Alive(holder)) h->gameObject()->SetActive(false);
}

}  // namespace game
