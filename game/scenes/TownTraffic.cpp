// SPDX-License-Identifier: MIT
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "game/Traffic/StreetProps.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/TownBuilder.h"
#include "game/scenes/TownLayout.h"
#include "platform/spline/SplineMove.h"

namespace game {

using td::GameObject;

// Places the layout's moving cars and its standing street props in the world. Each method returns
// early when its list is empty, so no empty parent object is made. Cars are instantiated from
// prefabs and set going along their path, while props are built here from a box and a component.
// Names carry the list index, so an object can be traced back to its layout entry.
void TownBuilder::Traffic(GameObject* parent) {
  if (layout_.trafficPaths.empty()) return;
  GameObject* traffic = world_.Object("Traffic", parent);
  const auto& models = CarPrefabs::Models();
  int made = 0;
  for (size_t p = 0; p < layout_.trafficPaths.size(); ++p) {
    const TownLayout::TrafficPath& path = layout_.trafficPaths[p];
    const int points = static_cast<int>(path.points.size());
    for (int c = 0; c < path.cars; ++c) {
      // The counter runs on across paths, so models keep alternating instead of restarting with
      // each path. It advances even when the prefab yields no car.
      const CarModelSpec& model = models[static_cast<size_t>(made++) % models.size()];
      GameObject* car = app_.Instantiate(model.PrefabName(CarModelKind::TRAFFIC), traffic->transform());
      if (!car) continue;
      car->SetName("TrafficCar" + std::to_string(p) + "_" + std::to_string(c));
      auto* mover = car->GetComponent<td::spline::SplineMove>();
      mover->SetPath(path.points, path.loop ? td::spline::LoopType::LOOP : td::spline::LoopType::PING_PONG);
      mover->speed = path.speed;
      // Spreads the cars by point index, not by distance: 12 points and 3 cars start at points 0,
      // 4 and 8. Integer division rounds down, so 10 points give 0, 3 and 6.
      mover->startPoint = c * points / path.cars;
      mover->StartMove();
    }
  }
}

void TownBuilder::StreetProps() {
  if (layout_.streetProps.empty()) return;
  GameObject* props = world_.Object("StreetProps");
  for (size_t i = 0; i < layout_.streetProps.size(); ++i) {
    const TownLayout::StreetProp& prop = layout_.streetProps[i];
    const bool light = prop.kind == TownLayout::StreetProp::Kind::TRAFFIC_LIGHT;
    const float height = light ? 4.0f : 1.2f;
    const float side = light ? 0.3f : 0.2f;
    // The pivot at the pole's middle: once loose, its body's centre of mass is there and a
    // hit topples it.
    Pose middle = prop.pose;
    // The layout's pose marks the foot, so the pivot is raised by half the height. A 4 m light has
    // its pivot 2 m up, and the box centred on it reaches back down to the foot.
    middle.position.y += height / 2;
    GameObject* standing = world_.Object((light ? "TrafficLight" : "Post") + std::to_string(i), props, middle);
    WorldKit::AddBox(*standing, {{0, 0, 0}, {side, height, side}}, false);
    standing->AddComponent<svetofor>();
  }
}

}  // namespace game
