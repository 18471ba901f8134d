// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarDashboard.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace td::vehicle {
namespace {

std::string WholeNumber(float v) {
  // NaN and infinity are caught first because converting them to an integer is undefined
  // behaviour.
  if (!std::isfinite(v)) return "0";
  // Cuts towards zero rather than rounding: 59.9 gives "59".
  return std::to_string(static_cast<long long>(std::trunc(v)));
}

}  // namespace

void CarDashboard::Register(TypeBuilder<CarDashboard>& t) {
  t.Field("speedMultiplier", &CarDashboard::speedMultiplier);
  t.Field("isShown", &CarDashboard::isShown);
  t.Property("car", [](const CarDashboard& d) { return static_cast<Object*>(d.car.Get()); });
  t.Method("Show", &CarDashboard::Show);
  t.Method("Hide", &CarDashboard::Hide);
  t.Method("SetCar", &CarDashboard::SetCar);
}

void CarDashboard::Show() {
  isShown = true;
  if (GameObject* p = panel.Get()) p->SetActive(true);
}

void CarDashboard::Hide() {
  isShown = false;
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

std::string CarDashboard::GearLabel(const CarController& c) {
  // Reverse is tested before changingGear, so a car still shifting into reverse reads "R", not
  // "N".
  if (c.currentGear == CarController::REVERSE_GEAR) return "R";
  if (c.changingGear) return "N";
  return std::to_string(c.currentGear + 1);
}

void CarDashboard::LateUpdate() {
  const CarController* c = Alive(car);
  // While hidden or without a live car the texts keep whatever was written last.
  if (!isShown || !c) return;
  // Speed is negative when driving backwards, hence the absolute value: -12.7 km/h with a
  // multiplier of 1 shows "12".
  if (Text* t = speedText.Get()) t->text = WholeNumber(std::fabs(c->speed * speedMultiplier));
  if (Text* t = rpmText.Get()) t->text = WholeNumber(c->engineRPM) + " rpm";
  if (Text* t = gearText.Get()) t->text = GearLabel(*c);
}

}  // namespace td::vehicle
