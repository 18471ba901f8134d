// SPDX-License-Identifier: MIT
#include "game/Environment/AmbientLamps.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Lighting.h"

namespace game {

// Drives both lamps with endless coroutines that suspend on a timed wait between changes.
// BrokenLamp starts its loop in Start and records each change in a flag that the IsLit property
// reads back. LightBlinker starts its loop at each enable and flips the state the light has at
// that moment, so the switch-off at enable decides its phase.
void BrokenLamp::Register(td::TypeBuilder<BrokenLamp>& t) {
  t.Property("IsLit", [](const BrokenLamp& l) { return l.IsLit(); });
}

void BrokenLamp::Start() { StartRoutine(Flicker()); }

void BrokenLamp::Show(bool lit) {
  lit_ = lit;
  // The lamp's own object is left alone, because it carries the component whose coroutine has to
  // show the children again.
  for (td::Transform* child : transform()->Children()) child->gameObject()->SetActive(lit);
}

td::Routine BrokenLamp::Flicker() {
  td::Random& random = GetApplication().GetRandom();
  for (;;) {
    Show(false);
    co_await td::Seconds(random.Range(0.0f, FLICKER_MAX));
    Show(true);
    co_await td::Seconds(random.Range(0.0f, FLICKER_MAX));
    Show(false);
    co_await td::Seconds(random.Range(0.0f, FLICKER_MAX));
    Show(true);
    co_await td::Seconds(random.Range(STEADY_MIN, STEADY_MAX));
  }
}

void LightBlinker::Register(td::TypeBuilder<LightBlinker>& t) { t.Field("duration", &LightBlinker::duration); }

void LightBlinker::OnEnable() {
  if (!td::Alive(target)) target = GetComponent<td::Light>();
  if (td::Light* light = td::Alive(target)) light->SetEnabled(false);
  StartRoutine(Blink());
}

void LightBlinker::OnDisable() {
  if (td::Light* light = td::Alive(target)) light->SetEnabled(false);
}

td::Routine LightBlinker::Blink() {
  for (;;) {
    co_await td::Seconds(duration);
    // The light is looked up again after each wait, since it may have gone meanwhile; the loop
    // then idles.
    if (td::Light* light = td::Alive(target)) light->SetEnabled(!light->IsEnabled());
  }
}

}  // namespace game
