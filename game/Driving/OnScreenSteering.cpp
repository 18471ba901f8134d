// SPDX-License-Identifier: MIT
#include "game/Driving/OnScreenSteering.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "platform/vehicle/DriverInput.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {

// Connects two HUD arrows to the shared driver input and shows the control that fits the current
// steering setting. Start puts press and release listeners on the arrows, and these call
// SetArrowSteer, the one place that writes the steer value. LateUpdate rereads the settings each
// frame, so a change of steering mode shows without any notification.
void OnScreenSteering::Register(td::TypeBuilder<OnScreenSteering>& t) {
  t.Method("SetArrowSteer", &OnScreenSteering::SetArrowSteer);
}

void OnScreenSteering::SetArrowSteer(int direction) {
  GetApplication().GetService<td::vehicle::DriverInput>().onScreenSteer = static_cast<float>(std::clamp(direction, -1, 1));
}

void OnScreenSteering::Start() {
  td::Ref<OnScreenSteering> self(this);
  // The listeners live on the arrow objects and may outlast this one, so they hold a Ref and check
  // it at each event.
  for (auto [arrow, direction] : {std::pair{leftArrow, -1}, std::pair{rightArrow, 1}}) {
    td::GameObject* go = td::Alive(arrow);
    if (!go) continue;
    td::EventTrigger* trigger = go->GetComponent<td::EventTrigger>();
    if (!trigger) trigger = go->AddComponent<td::EventTrigger>();
    // A plain copy, since before C++20 a lambda may not capture a structured binding.
    const int d = direction;
    trigger->AddListener(td::EventTriggerType::POINTER_DOWN, [self, d](td::PointerEventData&) {
      if (OnScreenSteering* s = td::Alive(self)) s->SetArrowSteer(d);
    });
    trigger->AddListener(td::EventTriggerType::POINTER_UP, [self](td::PointerEventData&) {
      if (OnScreenSteering* s = td::Alive(self)) s->SetArrowSteer(0);
    });
  }
}

void OnScreenSteering::LateUpdate() {
  const auto& settings = td::vehicle::VehicleSettings::Instance();
  const bool byWheel = settings.steeringWheelSteering;
  // The wheel wins if both settings are on. SetActive is called below only on a difference, not
  // every frame.
  const bool byArrows = !byWheel && !settings.accelerometerSteering;
  if (td::GameObject* w = td::Alive(wheel); w && w->IsActiveSelf() != byWheel) w->SetActive(byWheel);
  if (td::GameObject* a = td::Alive(arrows); a && a->IsActiveSelf() != byArrows) a->SetActive(byArrows);
}

// Clears a steer still in force, which would otherwise stay in the shared input.
void OnScreenSteering::OnDisable() { SetArrowSteer(0); }

}  // namespace game
