// SPDX-License-Identifier: MIT
#pragma once
// On car models of the garage's part-tuning screens: plain values the part tuning reads.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class CarLocked final : public td::Component {
  TD_TYPE(CarLocked, td::Component)

 public:
  static void Register(td::TypeBuilder<CarLocked>& t) {
    t.Field("carLocked", &CarLocked::carLocked);
    t.Field("carPrice", &CarLocked::carPrice);
    t.Field("carIndex", &CarLocked::carIndex);
  }

  bool carLocked = false;
  int32_t carPrice = 0;
  int32_t carIndex = 0;
};

}  // namespace game
