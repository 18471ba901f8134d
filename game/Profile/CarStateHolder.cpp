// SPDX-License-Identifier: MIT
#include "game/Profile/CarStateHolder.h"

namespace game {

// Publishes carId as a getter-only property that calls CarId() on each read.
void CarStateHolder::Register(td::TypeBuilder<CarStateHolder>& t) {
  t.Property("carId", [](const CarStateHolder& h) { return h.CarId(); });
}

}  // namespace game
