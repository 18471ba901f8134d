// SPDX-License-Identifier: MIT
#include "game/Garage/PaintController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/Sprite.h"

namespace game {

// Runs the brush choice as a two-step panel: OnEnable loads the categories and wires their
// buttons, ActivateCategory hands a category's brushes to the painter, and UpdateCategory wires
// the brush buttons. Button position is the key throughout: button i stands for category or brush
// i. isCategoryActive and activeCategory change together, and UpdateViews then brings the panels
// and projectors in line with them.
void PaintController::Register(td::TypeBuilder<PaintController>& t) {
  t.Method("ActivateCategory", &PaintController::ActivateCategory);
  t.Method("DeactivateCategory", &PaintController::DeactivateCategory);
  t.Method("OnBackPressed", &PaintController::OnBackPressed);
  t.Method("UpdateCategory", &PaintController::UpdateCategory);
  t.Field("isCategoryActive", &PaintController::isCategoryActive);
  t.Field("activeCategory", &PaintController::activeCategory);
  t.Property("categoryCount", [](const PaintController& p) { return static_cast<int>(p.categories.size()); });
}

void PaintController::OnEnable() {
  categories.clear();
  if (auto settings = PaintSettings::Instance()) categories = settings->categories;
  isCategoryActive = false;
  activeCategory = -1;
  UpdateViews();

  // Rebuilt on each enable. Children without the component are skipped, so an index counts
  // buttons, not children of the container.
  brushButtons.clear();
  colorButtons.clear();
  if (td::Transform* c = td::Alive(buttonsContainer))
    for (td::Transform* child : c->Children())
      if (auto* b = child->gameObject()->GetComponent<BrushButton>()) brushButtons.emplace_back(b);
  if (td::Transform* c = td::Alive(categoriesContainer))
    for (td::Transform* child : c->Children())
      if (auto* b = child->gameObject()->GetComponent<ColorButton>()) colorButtons.emplace_back(b);

  // With 3 categories and 5 buttons, buttons 0 to 2 are filled and 3 and 4 hidden; with 5
  // categories and 3 buttons the loop ends after category 2.
  for (size_t i = 0; i < colorButtons.size(); ++i) {
    ColorButton* b = td::Alive(colorButtons[i]);
    if (!b) continue;
    if (i >= categories.size()) {
      b->gameObject()->SetActive(false);
      continue;
    }
    b->gameObject()->SetActive(true);
    if (td::Image* image = td::Alive(b->image)) {
      image->sprite = categories[i].icon ? td::Sprite::FromTexture(categories[i].icon) : nullptr;
      image->color = td::Color::White();
    }
    b->SetLocked(false);
    if (td::Button* button = td::Alive(b->button)) {
      // Without this, each further enable would add another listener and one press would activate
      // the category several times.
      button->onClick.RemoveAllListeners();
      const int index = static_cast<int>(i);
      button->onClick.AddListener([this, index] { ActivateCategory(index); });
    }
  }
}

// The painter is a separate reference, so its projectors are switched off here as well.
void PaintController::OnDisable() { DeactivateCategory(); }

// Reads isCategoryActive, so callers set the flag first.
void PaintController::UpdateViews() {
  td::Show(categoriesView, !isCategoryActive);
  td::Show(paintView, isCategoryActive);
  if (BrushPaint* p = td::Alive(painter))
    for (td::Projector* projector : p->gameObject()->GetComponentsInChildren<td::Projector>(true))
      projector->SetEnabled(isCategoryActive);
}

void PaintController::ActivateCategory(int category) {
  if (category < 0 || category >= static_cast<int>(categories.size())) return;
  isCategoryActive = true;
  activeCategory = category;
  UpdateViews();
  if (BrushPaint* p = td::Alive(painter)) {
    // The list is replaced before SetBrush(0), so that the index refers to the new category's
    // brushes.
    p->brush.assign(categories[category].brushes.begin(), categories[category].brushes.end());
    p->SetBrush(0);
  }
  UpdateCategory(category);
}

void PaintController::DeactivateCategory() {
  isCategoryActive = false;
  activeCategory = -1;
  UpdateViews();
}

void PaintController::OnBackPressed() { DeactivateCategory(); }

void PaintController::UpdateCategory(int category) {
  // Also covers the call after an unlock, when the category may have been closed in the meantime.
  if (!isCategoryActive || category < 0 || category >= static_cast<int>(categories.size())) return;
  const BrushCategory& c = categories[category];
  for (size_t i = 0; i < brushButtons.size(); ++i) {
    BrushButton* b = td::Alive(brushButtons[i]);
    if (!b) continue;
    if (i >= c.brushes.size()) {
      b->gameObject()->SetActive(false);
      continue;
    }
    const int index = static_cast<int>(i);
    const bool available = c.IsBrushAvailable(index);
    b->gameObject()->SetActive(true);
    b->SetLocked(!available);
    if (td::RawImage* image = td::Alive(b->image)) image->texture = c.brushes[i];
    if (td::Text* text = td::Alive(b->timeText)) text->text.clear();
    td::Button* button = td::Alive(b->button);
    if (!button) continue;
    // The same button serves a different brush in each category, so the previous category's action
    // has to go first.
    button->onClick.RemoveAllListeners();
    if (available) {
      button->onClick.AddListener([this, index] {
        if (BrushPaint* p = td::Alive(painter)) p->SetBrush(index);
      });
      continue;
    }
    // Captures indices rather than references, because OnEnable refills categories and would leave
    // a reference dangling.
    button->onClick.AddListener([this, category, index] {
      DialogHolder* d = td::Alive(dialog);
      if (!d || category >= static_cast<int>(categories.size())) return;
      if (td::Image* image = td::Alive(d->image)) {
        image->sprite = td::Sprite::FromTexture(categories[category].brushes[index]);
        image->color = td::Color::White();
      }
      d->Show([this, category, index] {
        // Checked again because the list may have been reloaded while the dialog was open.
        if (category >= static_cast<int>(categories.size())) return;
        categories[category].UnlockBrush(index);
        if (DialogHolder* shown = td::Alive(dialog)) shown->Hide();
        // Wires the buttons anew, so the lock display and press action follow what
        // IsBrushAvailable now returns.
        UpdateCategory(category);
      });
    });
  }
}

}  // namespace game
