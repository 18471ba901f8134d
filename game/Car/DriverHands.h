// SPDX-License-Identifier: MIT
#pragma once
// The driver's hands of a car: its child CarChildren::HANDS (inactive ones included), shown
// exactly while the car camera looks from the cockpit and the player keeps hands visible
// (the stored Constants::HANDS_PREF, true when absent). A car without hands is left alone.
// The level shows them for the view each time a car is bound, the view changes or the
// player's choice changes.
//
// The choice's change is a class-wide event of the application (OnVisibilityChanged):
// listeners add and remove themselves.

#include <functional>

#include "engine/core/Event.h"

namespace td {
class Transform;
}

namespace game {

struct DriverHands {
  using Listeners = td::Event<bool>;

  static void ShowFor(td::Transform* car, bool cockpitView);
  // The stored choice (true when absent).
  static bool IsVisible();
  // Stores the choice and then raises OnVisibilityChanged.
  static void SetVisible(bool visible);
  static Listeners::Id AddListener(std::function<void(bool)> listener);
  static void RemoveListener(Listeners::Id id);
};

}  // namespace game
