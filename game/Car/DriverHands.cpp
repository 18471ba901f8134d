#include "game/Car/DriverHands.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Car/CarChildren.h"

namespace game {

void DriverHands::ShowFor(td::Transform* car, bool cockpitView) {
  td::Transform* hands = car ? car->FindDeep(CarChildren::HANDS) : nullptr;
  if (hands) hands->gameObject()->SetActive(cockpitView);
}

}  // namespace game
