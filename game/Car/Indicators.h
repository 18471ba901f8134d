// SPDX-License-Identifier: MIT
#pragma once
// Small blinking parts of a car and of the town.
//
// Povorot: blinks its target on and off, `speed` seconds of game time per phase, lit first.
// EmissiveIndicator: pulses the emission colour of one material of its renderer between
//   black and `emissionColor` on a triangle wave of game time (black at 0 s, full at 1 s,
//   a period of 2 s), and puts the material's own emission colour back when disabled.
// BlinkerEnabler: a zone that switches a car's indicator (the vehicle package's) to its
//   direction while a collider on a layer of `collisionMask` is inside, off when it leaves;
//   a collider with no vehicle controller on it or above it is skipped.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class Povorot : public td::Behaviour {
  TD_TYPE(Povorot, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Povorot>& t);

  float speed = 0.5f;  // seconds per on or off phase
  bool anotherDirection = false;
  td::Ref<td::GameObject> target;
  float timer = 0;

  // The target exists and is active.
  bool isLightsEnabled() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

class EmissiveIndicator : public td::Behaviour {
  TD_TYPE(EmissiveIndicator, td::Behaviour)

 public:
  static constexpr const char* EMISSION_COLOR = "_EmissionColor";
  static void Register(td::TypeBuilder<EmissiveIndicator>& t);

  td::Color emissionColor = td::Color::White();  // the peak
  int materialIndex = 0;
  td::Ref<td::Renderer> r;
  std::shared_ptr<td::Material> emitMaterial;  // null when the index is out of range
  td::Color defEmissionColor;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // 0 at 0 s, 1 at 1 s, 0 at 2 s, ... of game time.
  static float Pulse(double gameTime);
};

enum class BlinkerDirection : int32_t { RIGHT = 0, LEFT = 1 };

class BlinkerEnabler : public td::Behaviour {
  TD_TYPE(BlinkerEnabler, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BlinkerEnabler>& t);

  int collisionMask = 0;
  BlinkerDirection direction = BlinkerDirection::RIGHT;

  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;
};

}  // namespace game
