// SPDX-License-Identifier: MIT
#pragma once
// The paint studio's brush choice: first a category (the category panel), then a brush of
// it (the brush panel). Open brushes go to the painter; a locked one offers a rewarded
// video through the dialog, whose success unlocks exactly that brush. The brush preview
// (the projector under the painter) shows only while a category is open.
//
// More categories or brushes than buttons: the extra ones are not offered. Without the
// catalogue (Content/Paint) there is nothing to offer and every button stays hidden.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/Garage/BrushButton.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/ColorButton.h"
#include "game/Garage/DialogHolder.h"
#include "game/Garage/PaintSettings.h"

namespace game {

class PaintController : public td::Behaviour {
  TD_TYPE(PaintController, td::Behaviour)

 public:
  using BrushCategory = PaintSettings::BrushCategory;

  static void Register(td::TypeBuilder<PaintController>& t);

  td::Ref<BrushPaint> painter;
  td::Ref<td::GameObject> paintButton;
  td::Ref<td::GameObject> paintView;
  td::Ref<td::GameObject> categoriesView;
  td::Ref<td::Transform> categoriesContainer;
  td::Ref<td::Transform> buttonsContainer;
  td::Ref<DialogHolder> dialog;
  std::vector<td::Ref<BrushButton>> brushButtons;
  std::vector<td::Ref<ColorButton>> colorButtons;
  bool isCategoryActive = false;
  // The catalogue's categories (copies: the catalogue itself is read only).
  std::vector<BrushCategory> categories;
  int activeCategory = -1;

  void ActivateCategory(int category);
  void DeactivateCategory();
  void OnBackPressed();
  void UpdateCategory(int category);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateViews();
};

}  // namespace game
