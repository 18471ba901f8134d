// SPDX-License-Identifier: MIT
#pragma once
// One colour button of the garage's paint menu (the same buttons show the body colours or
// the wheel colours of the car on show), and of the paint studio's category list.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Garage/CarTuningController.h"

namespace game {

class ColorButton : public td::Behaviour {
  TD_TYPE(ColorButton, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ColorButton>& t);

  td::Ref<td::Button> button;
  td::Ref<td::Image> image;
  td::Ref<td::GameObject> lockObject;
  td::Ref<td::Text> timeText;
  // The colour shown (a copy of the car's entry, taken when the buttons are filled).
  CarTuningController::ColorState colorEntity;

  // Shows or hides the lock icon; nothing without one.
  void SetLocked(bool value);
  bool IsLocked() const;
  std::string TimeText() const;
};

}  // namespace game
