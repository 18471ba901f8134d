// SPDX-License-Identifier: MIT
#pragma once
// Number plates: a CarNumber is one plate (its text and background), a CarNumberController
// a set of plates that show one number. Each setter does nothing when its target is unset.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CarNumber : public td::Behaviour {
  TD_TYPE(CarNumber, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarNumber>& t);

  td::Ref<td::Text> numberText;
  td::Ref<td::Image> numberBackground;

  void SetText(const std::string& text);
  void SetTextColor(td::Color color);
  void SetBackground(std::shared_ptr<td::Sprite> sprite);
  void SetBackgroundColor(td::Color color);
};

class CarNumberController : public td::Behaviour {
  TD_TYPE(CarNumberController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarNumberController>& t);

  std::vector<td::Ref<CarNumber>> carNumbers;

  void SetNumber(const std::string& number);
};

}  // namespace game
