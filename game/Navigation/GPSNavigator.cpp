#include "game/Navigation/GPSNavigator.h"

#include "engine/core/GameObject.h"

namespace game {

void GPSNavigator::Register(td::TypeBuilder<GPSNavigator>& t) {
  t.Property("targetName", [](const GPSNavigator& n) {
    td::Transform* target = n.target.Get();
    return target ? target->GetName() : std::string();
  });
}

}  // namespace game
