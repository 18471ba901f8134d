#pragma once
// The driver's hands of a car: its child CarChildren::HANDS (inactive ones included), shown
// exactly while the car camera looks from the cockpit. A car without hands is left alone.
// The level shows them for the view each time a car is bound or the view changes.

namespace td {
class Transform;
}

namespace game {

struct DriverHands {
  static void ShowFor(td::Transform* car, bool cockpitView);
};

}  // namespace game
