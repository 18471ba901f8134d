// SPDX-License-Identifier: MIT
#pragma once
// Fixed places on a car model: the passenger seat (the passenger mission sits its
// passenger there) and the walking player's first-person place.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class SpawnPlacesHolder : public td::Component {
  TD_TYPE(SpawnPlacesHolder, td::Component)

 public:
  static void Register(td::TypeBuilder<SpawnPlacesHolder>& t) { (void)t; }

  td::Ref<td::Transform> girlSitPlace;
  td::Ref<td::Transform> playerFPSPlace;
};

}  // namespace game
