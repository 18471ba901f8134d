// SPDX-License-Identifier: MIT
#pragma once
// The paint menu's colour buttons. A press (DoPaint, bound to the button) sets the button's
// mask colour on every PaintRenderer of the scene and previews its body colour index on
// every car tuning component of the scene (its "SetCarColor" operation, reached by name so
// this menu does not depend on the tuning module; a car with fewer colours ignores the
// index). Nothing is stored.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace game {

class PaintRenderer : public td::Behaviour {
  TD_TYPE(PaintRenderer, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PaintRenderer>& t) { (void)t; }

  // "_MaskColor" of the own material instance of the renderer on the same object; nothing
  // without a renderer.
  void SetColor(td::Color color);
};

class PaintButton : public td::Behaviour {
  TD_TYPE(PaintButton, td::Behaviour)

 public:
  static constexpr std::string_view TUNING_TYPE = "CarTuningController";
  static constexpr std::string_view SET_CAR_COLOR = "SetCarColor";

  static void Register(td::TypeBuilder<PaintButton>& t);

  td::Color color{1, 1, 1, 1};
  int index = 0;

  void DoPaint();
};

}  // namespace game
