// SPDX-License-Identifier: MIT
#pragma once
// The full-screen GPS map of the town: a picture inside the HUD on which a rotating marker
// shows `target` and projected objects show their icons. While enabled the map follows the
// player's car (PlayerCarEvents): `target` is the car while the player drives, the walking
// player's camera on foot; a map opened later is brought up to date when it opens. The map
// knows nothing of the town's geometry: three calibration points, each a world transform
// paired with a rectangle on the picture, fix a linear projection of the ground plane
// (x, z) onto the picture (x, y).
//
// Display: STATIC keeps the picture (moved only by the pan `offset`, scaled by the zoom)
// and moves the marker over it; DYNAMIC moves the picture under a fixed marker. The
// marker turns by the target's heading plus rotationOffset.y. Legend icons keep their
// size on screen whatever the zoom; projected icons grow with it.
//
// Enabling the map recalibrates, centres the picture on the target at the next refresh,
// subscribes to the gesture detector's drag and resets the zoom to defaultZoomFactor.
// The refresh runs on every interface pass (or every physics step with
// calculateOnFixedUpdate); the zoom text ("5.0x") is written on every interface pass.
// A drag adds D × moveSpeed / zoomFactor to `offset`, limited to maxOffset; a pinch
// zooms in by zoomSpeed per pixel the fingers spread (out as they come together) and
// makes that the goal;
// ZoomIn / ZoomOut move the goal by one and animate the zoom over zoomTime.
//
// Projection: the signed axis-aligned linear map from the bottom-right calibration point,
// x by xDistance2d / xDistance3d, y by yDistance2d / yDistance3d, height ignored. Spans
// are absolute, so the corners may be given in either orientation; a zero span (two
// points sharing x or z) maps that axis onto the anchor instead of dividing by zero.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/Car/PlayerCarEvents.h"

namespace td {
class RectTransform;
class Text;
}  // namespace td

namespace game {

namespace Tarn {
class GestureDetector;
}

class GPSNavigator : public td::Behaviour {
  TD_TYPE(GPSNavigator, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GPSNavigator>& t);

  enum class MapType { STATIC = 0, DYNAMIC = 1 };

  // A world transform paired with a rectangle on the map picture.
  struct GPSPoint {
    td::Ref<td::Transform> pos3dTransform;
    td::Ref<td::RectTransform> pos2dTransform;
    // World position; zero when the transform is missing.
    td::Vector3 pos3d() const;
    // Local position on the picture; zero when the rectangle is missing.
    td::Vector3 pos2d() const;
  };

  MapType type = MapType::STATIC;
  td::Ref<td::Transform> target;  // what the position marker follows
  GPSPoint bottomLeft;
  GPSPoint bottomRight;
  GPSPoint topRight;
  td::Vector3 rotationOffset;  // degrees; only y is used
  td::Ref<td::RectTransform> minimapRect;   // the picture that is scaled and moved
  td::Ref<td::RectTransform> positionRect;  // the position marker
  td::Ref<td::Text> zoomFactorText;         // optional
  std::vector<td::Ref<td::RectTransform>> legendIcons;
  td::Ref<td::RectTransform> container;  // parent of the projected objects' icons
  // Prefab of a projected object's icon; empty or unknown: a plain interface object.
  std::string objectTemplate;
  td::Vector2 offset;  // pan, picture units before zoom
  float maxZoomFactor = 10;
  float defaultZoomFactor = 5;
  float zoomSpeed = 1;
  float moveSpeed = 1;
  float maxOffset = 200;
  float zoomTime = 0.2f;
  td::Ref<Tarn::GestureDetector> gesture;    // optional source of drags
  td::Ref<td::RectTransform> targetTransform;  // optional marker of the navigation target
  bool calculateOnFixedUpdate = false;

  float legendZoomFactor = 1;
  td::Vector3 mapScale;
  td::Vector3 legendScale;
  float xDistance3d = 0;
  float xDistance2d = 0;
  float yDistance3d = 0;
  float yDistance2d = 0;
  td::Vector3 bottomRightPointPosition;
  td::Vector3 targetScreenPosition;
  float targetZoom = 1;
  bool moveToPlayerPosition = false;
  // Icons of projected objects, in the order they were projected.
  struct MapObject {
    td::Ref<td::Transform> world;
    td::Ref<td::RectTransform> icon;
  };
  std::vector<MapObject> mapObjects;

  static constexpr const char* ICON_NAME = "MapIcon";
  static constexpr float ICON_SIZE = 2.5f;

  float ZoomFactor() const { return zoomFactor_; }
  // Clamped to 1..maxZoomFactor; the scales follow. NaN is ignored.
  void SetZoomFactor(float value);

  void ResetMap();
  // Makes an icon for `world` under `container` and registers the pair; a transform
  // already projected keeps its icon. Null without a container.
  td::RectTransform* ProjectTransform(td::Transform* world);
  // The icon of `world`, or null.
  td::RectTransform* IconOf(const td::Transform* world) const;
  bool StopTransformProjection(td::Transform* world);
  td::Vector3 CalculateScreenPosition(td::Vector3 position3d) const;
  void SetTarget(td::Transform* target3dTransform);
  void ZoomIn();
  void ZoomOut();

  // Gesture handlers (the detector's onMove and onZoom).
  void OnDrag(td::Vector2 drag);
  void OnPinch(float zoomDelta);

  // The calibration spans and the anchor, from the three points.
  void Calibrate();
  // Moves the picture, the marker and the icons (nothing without minimapRect and target).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnGUI() override;

 private:
  td::Routine ZoomRoutine();
  // Destroys the icon object and takes it out of legendIcons.
  void DropIcon(const MapObject& o);
  void Subscribe();
  void Unsubscribe();
  void OnPlayerCar(const PlayerCarEvent& e);

  float zoomFactor_ = 1;
  PlayerCarFollower follower_;
  td::Ref<Tarn::GestureDetector> subscribedTo_;
  std::optional<td::Event<td::Vector2>::Id> moveListener_;
  std::optional<td::Event<float>::Id> zoomListener_;
};

}  // namespace game
