// SPDX-License-Identifier: MIT
#pragma once
// Lamps that live on their own: a broken lamp that flickers and a light that blinks.

#include "engine/core/Behaviour.h"
#include "engine/render/Lighting.h"

namespace game {

// Flickers its object's direct children from the start of the scene, for ever: off for a
// random 0..0.2 s, on 0..0.2 s, off 0..0.2 s, then on for a random 1..5 s, and again.
class BrokenLamp : public td::Behaviour {
  TD_TYPE(BrokenLamp, td::Behaviour)

 public:
  static constexpr float FLICKER_MAX = 0.2f;
  static constexpr float STEADY_MIN = 1;
  static constexpr float STEADY_MAX = 5;

  static void Register(td::TypeBuilder<BrokenLamp>& t);

  // True while the children are shown.
  bool IsLit() const { return lit_; }

  void Start() override;

 private:
  td::Routine Flicker();
  void Show(bool lit);

  bool lit_ = true;
};

// While enabled, toggles the light on its object every `duration` seconds of game time,
// starting switched off; disabled, the light is off.
class LightBlinker : public td::Behaviour {
  TD_TYPE(LightBlinker, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<LightBlinker>& t);

  float duration = 0.5f;
  td::Ref<td::Light> target;

  void OnEnable() override;
  void OnDisable() override;

 private:
  td::Routine Blink();
};

}  // namespace game
