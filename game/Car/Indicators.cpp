// SPDX-License-Identifier: MIT
#include "game/Car/Indicators.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "platform/vehicle/CarController.h"

namespace game {

// ---- Povorot --------------------------------------------------------------------------------

void Povorot::Register(td::TypeBuilder<Povorot>& t) {
  t.Field("speed", &Povorot::speed);
  t.Field("timer", &Povorot::timer);
  t.Property("isLightsEnabled", [](const Povorot& p) { return p.isLightsEnabled(); });
}

bool Povorot::isLightsEnabled() const {
  // Reads the target's own active flag, so a lit target under an inactive parent still counts as
  // enabled.
  td::GameObject* go = td::Alive(target);
  return go && go->IsActiveSelf();
}

void Povorot::OnEnable() {
  // A full timer gives the first lit phase the same length as the later ones.
  timer = speed;
  if (td::GameObject* go = td::Alive(target)) go->SetActive(true);
}

void Povorot::Update() {
  td::GameObject* go = td::Alive(target);
  if (!go) return;
  timer -= td::Time::DeltaTime();
  if (timer > 0) return;
  // The overshoot is dropped, not carried over: with a speed of 0.5 and frames of 0.2 seconds the
  // timer goes 0.3, 0.1, -0.1, so the switch comes at 0.6 seconds.
  timer = speed;
  go->SetActive(!go->IsActiveSelf());
}

void Povorot::OnDisable() {
  // Leaves the target dark whichever phase it was in.
  if (td::GameObject* go = td::Alive(target)) go->SetActive(false);
}

// ---- EmissiveIndicator ------------------------------------------------------------------------

void EmissiveIndicator::Register(td::TypeBuilder<EmissiveIndicator>& t) {
  t.Field("materialIndex", &EmissiveIndicator::materialIndex);
  // A held material doubles as the sign that the pulse is running.
  t.Property("pulsing", [](const EmissiveIndicator& e) { return e.emitMaterial != nullptr; });
}

float EmissiveIndicator::Pulse(double gameTime) {
  // Negative time counts as 0. At 2.5 s the phase is 0.5 and the result 0.5; at 3.5 s the phase is
  // 1.5 and the falling side gives 0.5 again.
  const double phase = std::fmod(std::max(gameTime, 0.0), 2.0);
  return static_cast<float>(phase <= 1 ? phase : 2 - phase);
}

void EmissiveIndicator::OnEnable() {
  auto* renderer = GetComponent<td::Renderer>();
  r = renderer;
  // Returning here leaves no material held, which turns Update and OnDisable into no-ops.
  if (!renderer || materialIndex < 0 || materialIndex >= renderer->GetMaterialCount()) return;
  emitMaterial = renderer->GetMaterialAt(materialIndex);
  // Has to be read before the first Update overwrites the colour, or there would be nothing to put
  // back.
  if (emitMaterial) defEmissionColor = emitMaterial->GetColor(EMISSION_COLOR);
}

void EmissiveIndicator::Update() {
  if (!emitMaterial) return;
  // The phase comes from the game clock and not from the moment of enabling, so all indicators
  // pulse in step. Pulse stays within 0..1, so the unclamped blend cannot overshoot.
  emitMaterial->SetColor(EMISSION_COLOR,
                         td::Color::LerpUnclamped(td::Color::Black(), emissionColor, Pulse(td::Time::GetTimeAsDouble())));
}

void EmissiveIndicator::OnDisable() {
  if (!emitMaterial) return;
  emitMaterial->SetColor(EMISSION_COLOR, defEmissionColor);
  emitMaterial = nullptr;
}

// ---- BlinkerEnabler ---------------------------------------------------------------------------

void BlinkerEnabler::Register(td::TypeBuilder<BlinkerEnabler>& t) { t.Field("collisionMask", &BlinkerEnabler::collisionMask); }

namespace {

td::vehicle::CarController* CarOf(const td::Collider* other, int mask) {
  // The layer test comes first, so colliders outside the mask cost no search up the hierarchy.
  if (!other || !td::Physics::IsMaskContainsLayer(mask, other->gameObject()->GetLayer())) return nullptr;
  return other->gameObject()->GetComponentInParent<td::vehicle::CarController>();
}

}  // namespace

void BlinkerEnabler::OnTriggerEnter(td::Collider* other) {
  if (auto* car = CarOf(other, collisionMask))
    car->SetIndicators(direction == BlinkerDirection::LEFT ? td::vehicle::IndicatorsOn::LEFT
                                                           : td::vehicle::IndicatorsOn::RIGHT);
}

void BlinkerEnabler::OnTriggerExit(td::Collider* other) {
  if (auto* car = CarOf(other, collisionMask)) car->SetIndicators(td::vehicle::IndicatorsOn::OFF);
}

}  // namespace game
