// SPDX-License-Identifier: MIT
#pragma once
// Random car colours: each time a car object with a CarColorRandomizer is enabled, every
// CarColorChanger on it and its active descendants gets a colour of `randomColors`, each
// changer its own uniform pick from the application's random source.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace game {

class CarColorChanger : public td::Behaviour {
  TD_TYPE(CarColorChanger, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarColorChanger>& t) { (void)t; }

  // The renderer on the same object, found when it wakes (or on the first colour, when a
  // randomizer enabled first asks before this has woken).
  td::Ref<td::MeshRenderer> meshRenderer;

  // The colour rule into the renderer's own material instance (slot 0); ignored without
  // a renderer.
  void SetColor(td::Color color);

  void Awake() override;
};

class CarColorRandomizer : public td::Behaviour {
  TD_TYPE(CarColorRandomizer, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarColorRandomizer>& t);

  std::vector<td::Color> randomColors;

  void OnEnable() override;
};

}  // namespace game
