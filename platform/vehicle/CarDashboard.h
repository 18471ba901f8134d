// SPDX-License-Identifier: MIT
#pragma once
// The package's driving dashboard: a HUD panel bound to one car. While shown and bound it
// writes the car's speed, engine speed and gear into its texts each frame (after the cars
// moved). The enter-exit component shows it and binds it to the car the player gets into,
// and hides it when the player gets out. Every UI reference is optional.
//
// Texts: speed as whole km/h (absolute, × speedMultiplier, truncated), engine speed as
// whole revolutions per minute with " rpm", gear as "R" in reverse, "N" while a gear goes
// in, else the forward gear counted from 1.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td {
class GameObject;
class Text;
}  // namespace td

namespace td::vehicle {

class CarController;

class CarDashboard final : public Behaviour {
  TD_TYPE(CarDashboard, Behaviour)

 public:
  static void Register(TypeBuilder<CarDashboard>& t);

  Ref<CarController> car;
  Ref<GameObject> panel;  // activated when shown, deactivated when hidden (may be absent)
  Ref<Text> speedText;
  Ref<Text> rpmText;
  Ref<Text> gearText;
  float speedMultiplier = 1;
  bool isShown = false;

  void Show();
  void Hide();
  void SetCar(CarController* controller) { car = controller; }
  CarController* GetCar() const { return car.Get(); }

  static std::string GearLabel(const CarController& car);

  void LateUpdate() override;
};

}  // namespace td::vehicle
