// SPDX-License-Identifier: MIT
#pragma once
// Puts an object's icon on the GPS map while the object is enabled: when enabled it
// registers with the first active GPSNavigator of the scene (an icon tinted by `color`
// at its end, showing `icon`, scaled by `scale`) and unregisters when disabled. A map
// opened later picks up the projectables already enabled (GPSNavigator::OnEnable), so
// icons of objects that were enabled while the map was closed still appear.
//
// LegendMapProjectable also puts its icon into the map's legendIcons, so it keeps its
// size on screen whatever the zoom.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Gradient.h"

namespace td {
class Image;
class Sprite;
}  // namespace td

namespace game {

class GPSNavigator;

class MapProjectable : public td::Behaviour {
  TD_TYPE(MapProjectable, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MapProjectable>& t);

  td::Gradient color;  // its colour at time 1 tints the icon
  std::shared_ptr<td::Sprite> icon;
  float scale = 1;
  td::Ref<td::Image> image;            // the icon's image while registered
  td::Ref<GPSNavigator> navigator;     // the map it registered with

  // The icon tinted `tint` (a gradient of that one colour).
  void SetTint(td::Color tint) { color = td::Gradient({{tint, 0}, {tint, 1}}, {}); }

  // Registers with `map` (nothing when already registered with it).
  void AttachTo(GPSNavigator& map);
  // Unregisters from its map, if any.
  void Detach();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Attached() {}
  virtual void Detaching() {}
};

class LegendMapProjectable : public MapProjectable {
  TD_TYPE(LegendMapProjectable, MapProjectable)

 public:
  static void Register(td::TypeBuilder<LegendMapProjectable>& t);

 protected:
  void Attached() override;
  void Detaching() override;
};

}  // namespace game
