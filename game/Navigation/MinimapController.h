// SPDX-License-Identifier: MIT
#pragma once
// The corner minimap of the HUD. The followed object's world position, scaled by
// scaleFactor picture units per world unit plus positionOffset, moves the marker over a
// fixed picture (STATIC_MAP) or the picture itself (DYNAMIC_MAP): world x and z become the
// picture's x and y, the height goes to the depth. The marker turns with the object's
// heading plus rotationOffset.y. With drawPath the route trace is fed the current point.
// The minimap has no calibration of its own (the full-screen map has). While enabled it
// follows the player's car (PlayerCarEvents): `target` is the car while the player drives,
// the walking player's camera on foot.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/Car/PlayerCarEvents.h"

namespace td {
class RectTransform;
}

namespace game {

class MinimapPathGraphic;

class MinimapController : public td::Behaviour {
  TD_TYPE(MinimapController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MinimapController>& t);

  enum class MapType { STATIC_MAP = 0, DYNAMIC_MAP = 1 };

  td::Ref<td::Transform> target;
  MapType mapType = MapType::STATIC_MAP;
  td::Ref<td::RectTransform> minimapRect;
  td::Ref<td::RectTransform> positionRect;
  td::Vector3 rotationOffset;  // degrees; only y matters
  td::Vector3 positionOffset;  // picture units, added after scaling
  float scaleFactor = 0.261f;  // picture units per world unit
  bool drawPath = false;
  td::Ref<MinimapPathGraphic> pathGraphic;

  // The picture point of a world position: (W.x, W.z, W.y) with W = positionOffset +
  // position × scaleFactor.
  td::Vector3 MapPoint(td::Vector3 world) const;
  // Moves and turns the marker or the picture (nothing without target and minimapRect).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnGUI() override;

 private:
  void OnPlayerCar(const PlayerCarEvent& e);

  PlayerCarFollower follower_;
};

}  // namespace game
