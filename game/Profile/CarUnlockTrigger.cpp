// SPDX-License-Identifier: MIT
#include "game/Profile/CarUnlockTrigger.h"

#include "engine/core/GameObject.h"
#include "game/Profile/ContentSettings.h"

namespace game {

// Ties a scene object to one catalogue car, looking the car up by carId on every call instead of
// keeping the entry.
void CarUnlockTrigger::Register(td::TypeBuilder<CarUnlockTrigger>& t) {
  t.Field("carId", &CarUnlockTrigger::carId);
  t.Field("showAnyway", &CarUnlockTrigger::showAnyway);
  t.Method("MakeCarAvailable", &CarUnlockTrigger::MakeCarAvailable);
}

void CarUnlockTrigger::OnEnable() {
  auto car = ContentSettings::FindCar(carId);
  const bool visible = (car && !car->Available()) || showAnyway;
  if (!visible) gameObject()->SetActive(false);
}

// Leaves the object's visibility alone; that is decided again at the next OnEnable.
bool CarUnlockTrigger::MakeCarAvailable() {
  auto car = ContentSettings::FindCar(carId);
  return car && car->SetAvailable(true);
}

}  // namespace game
