// SPDX-License-Identifier: MIT
#include "game/Navigation/MapProjectable.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Navigation/GPSNavigator.h"

namespace game {

// Gives an enabled object its icon on an open map, whichever of the two is enabled first: OnEnable
// looks for a map, and a map being enabled calls AttachTo itself. AttachTo gets a rectangle from
// the map and dresses it with an image; Detach has the map destroy it. The Attached and Detaching
// hooks let the legend variant keep the map's legendIcons in step.
void MapProjectable::Register(td::TypeBuilder<MapProjectable>& t) {
  t.Field("scale", &MapProjectable::scale);
  t.Property("registered", [](const MapProjectable& p) { return td::Alive(p.navigator) != nullptr; });
}

void LegendMapProjectable::Register(td::TypeBuilder<LegendMapProjectable>&) {}

void MapProjectable::AttachTo(GPSNavigator& map) {
  if (navigator.Get() == &map) return;
  Detach();
  td::RectTransform* rect = map.ProjectTransform(transform());
  // `navigator` stays null here, so a later OnEnable of the map tries again.
  if (!rect) return;
  navigator = &map;
  rect->transform()->SetLocalScale(td::Vector3(scale, scale, scale));
  td::Image* picture = rect->gameObject()->GetComponent<td::Image>();
  if (!picture) picture = rect->gameObject()->AddComponent<td::Image>();
  picture->color = color.Evaluate(1);
  picture->sprite = icon;
  picture->raycastTarget = false;
  image = picture;
  // Called last because the hook reads both `navigator` and `image`.
  Attached();
}

void MapProjectable::Detach() {
  GPSNavigator* map = td::Alive(navigator);
  if (map) {
    // Must precede the removal, while the image and its rectangle can still be reached.
    Detaching();
    map->StopTransformProjection(transform());
  }
  navigator = nullptr;
  image = nullptr;
}

void MapProjectable::OnEnable() {
  for (GPSNavigator* map : GetApplication().FindObjectsOfType<GPSNavigator>()) {
    if (!map->IsActiveAndEnabled()) continue;
    AttachTo(*map);
    return;
  }
}

void MapProjectable::OnDisable() { Detach(); }

void LegendMapProjectable::Attached() {
  GPSNavigator* map = navigator.Get();
  td::Image* picture = image.Get();
  if (!map || !picture) return;
  map->legendIcons.push_back(picture->GetRectTransform());
}

void LegendMapProjectable::Detaching() {
  GPSNavigator* map = navigator.Get();
  td::Image* picture = image.Get();
  if (!map || !picture) return;
  td::RectTransform* rect = picture->GetRectTransform();
  std::erase_if(map->legendIcons, [rect](const td::Ref<td::RectTransform>& r) { return r.Get() == rect; });
}

}  // namespace game
