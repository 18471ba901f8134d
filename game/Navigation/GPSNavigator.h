#pragma once
// The full-screen GPS map of the town. The level controller names what the map's position
// marker follows: the player's car while the player drives, the walking player's camera
// on foot. The drawing (calibration, projection, zoom and drag) comes with the map's own
// work; until then the map keeps its target for those who read it.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class GPSNavigator : public td::Behaviour {
  TD_TYPE(GPSNavigator, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GPSNavigator>& t);

  // What the position marker follows; empty: the map shows no position.
  td::Ref<td::Transform> target;
};

}  // namespace game
