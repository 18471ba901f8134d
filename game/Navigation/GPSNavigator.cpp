// SPDX-License-Identifier: MIT
#include "game/Navigation/GPSNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Navigation/MapProjectable.h"
#include "game/UI/GestureDetector.h"

namespace game {
namespace {

// `value` × `to` / `from`; zero for a zero span (the scene placed two calibration points
// on one line), so the axis collapses onto the anchor instead of dividing by zero.
float Span(float value, float to, float from) { return from == 0 ? 0.0f : value * to / from; }

}  // namespace

// Turns world positions into points on the map picture and, at each refresh, places the picture,
// the marker and the icons from them. Enabling the map sets the calibration spans, the anchor, the
// gesture listeners and the zoom, in that order, before already enabled objects are attached.
// Projection needs both Calibrate for the spans and ResetMap for the world side of the anchor.
// Drags and pinches move nothing themselves: they change `offset` and the zoom, which Refresh
// reads. SetZoomFactor is the only writer of zoomFactor_, so the picture scale and the legend
// scale stay consistent with it.
void GPSNavigator::Register(td::TypeBuilder<GPSNavigator>& t) {
  t.Method("ZoomIn", &GPSNavigator::ZoomIn);
  t.Method("ZoomOut", &GPSNavigator::ZoomOut);
  t.Method("ResetMap", &GPSNavigator::ResetMap);
  t.Property(
      "ZoomFactor", [](const GPSNavigator& n) { return n.ZoomFactor(); },
      [](GPSNavigator& n, const td::Value& v) {
        bool ok = false;
        double f = v.AsFloat(&ok);
        if (ok) n.SetZoomFactor(static_cast<float>(f));
        return ok;
      });
  t.Field("targetZoom", &GPSNavigator::targetZoom);
  t.Field("maxZoomFactor", &GPSNavigator::maxZoomFactor);
  t.Field("defaultZoomFactor", &GPSNavigator::defaultZoomFactor);
  t.Field("maxOffset", &GPSNavigator::maxOffset);
  t.Field("moveSpeed", &GPSNavigator::moveSpeed);
  t.Field("zoomSpeed", &GPSNavigator::zoomSpeed);
  t.Field("zoomTime", &GPSNavigator::zoomTime);
  t.Property("offsetX", [](const GPSNavigator& n) { return n.offset.x; });
  t.Property("offsetY", [](const GPSNavigator& n) { return n.offset.y; });
  t.Property("offsetLength", [](const GPSNavigator& n) { return n.offset.Magnitude(); });
  t.Property("mapObjectCount", [](const GPSNavigator& n) { return static_cast<int64_t>(n.mapObjects.size()); });
  t.Property("targetName", [](const GPSNavigator& n) {
    td::Transform* target = n.target.Get();
    return target ? target->GetName() : std::string();
  });
}

td::Vector3 GPSNavigator::GPSPoint::pos3d() const {
  td::Transform* t = pos3dTransform.Get();
  return t ? t->GetPosition() : td::Vector3::Zero();
}

td::Vector3 GPSNavigator::GPSPoint::pos2d() const {
  td::RectTransform* r = pos2dTransform.Get();
  return r ? r->transform()->GetLocalPosition() : td::Vector3::Zero();
}

void GPSNavigator::SetZoomFactor(float value) {
  // std::clamp would let NaN through, because comparisons with it are false, and it would then
  // spread to both scales.
  if (std::isnan(value)) return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow: a maxZoomFactor of 0.5 pins the zoom at 1. The result is at least 1, so the
  // reciprocal below cannot divide by zero.
  zoomFactor_ = std::clamp(value, 1.0f, std::max(1.0f, maxZoomFactor));
  mapScale = td::Vector3(zoomFactor_, zoomFactor_, zoomFactor_);
  legendZoomFactor = 1.0f / zoomFactor_;
  legendScale = td::Vector3(legendZoomFactor, legendZoomFactor, legendZoomFactor);
}

void GPSNavigator::Calibrate() {
  const td::Vector3 bl3 = bottomLeft.pos3d(), br3 = bottomRight.pos3d(), tr3 = topRight.pos3d();
  const td::Vector3 bl2 = bottomLeft.pos2d(), br2 = bottomRight.pos2d(), tr2 = topRight.pos2d();
  // Width comes from the two bottom points and height from the two right ones; world z is paired
  // with picture y.
  xDistance3d = std::fabs(br3.x - bl3.x);
  yDistance3d = std::fabs(tr3.z - br3.z);
  xDistance2d = std::fabs(br2.x - bl2.x);
  yDistance2d = std::fabs(tr2.y - br2.y);
}

void GPSNavigator::ResetMap() {
  const td::Vector3 br = bottomRight.pos3d();
  bottomRightPointPosition = td::Vector3(br.x, 0, br.z);
  offset = td::Vector2();
  // Centring waits for a refresh that has both a target and a picture, so the flag stays set until
  // then and the zero offset above is only provisional.
  moveToPlayerPosition = true;
}

// With an anchor at world x 500 and picture x 200, and spans of 1000 world to 400 picture units,
// world x 250 gives 200 + (-250 × 400 / 1000) = 100. The picture side of the anchor is read anew
// on each call, the world side is the one ResetMap stored.
td::Vector3 GPSNavigator::CalculateScreenPosition(td::Vector3 p) const {
  const td::Vector3 anchor2d = bottomRight.pos2d();
  return td::Vector3(anchor2d.x + Span(p.x - bottomRightPointPosition.x, xDistance2d, xDistance3d),
                     anchor2d.y + Span(p.z - bottomRightPointPosition.z, yDistance2d, yDistance3d), 0);
}

td::RectTransform* GPSNavigator::IconOf(const td::Transform* world) const {
  for (const MapObject& o : mapObjects)
    if (o.world.Get() == world) return td::Alive(o.icon);
  return nullptr;
}

td::RectTransform* GPSNavigator::ProjectTransform(td::Transform* world) {
  td::RectTransform* parent = container.Get();
  if (!world || !parent) return nullptr;
  if (td::RectTransform* existing = IconOf(world)) return existing;
  td::Application& app = GetApplication();
  td::GameObject* icon = nullptr;
  if (!objectTemplate.empty()) icon = app.Instantiate(objectTemplate, parent->transform());
  // Remembered here because `icon` is replaced next, and only the plain object is given a size; a
  // template keeps its own.
  const bool plain = icon == nullptr;
  if (plain) icon = td::CreateUiObject(app, ICON_NAME, parent->transform());
  td::RectTransform* rect = icon->GetComponent<td::RectTransform>();
  if (!rect) rect = icon->AddComponent<td::RectTransform>();
  // A plain icon is ICON_SIZE map units (metres) before the projectable scales it, so a
  // station shows as a mark on its spot rather than a tile over the town.
  if (plain) rect->SetSizeDelta(td::Vector2(ICON_SIZE, ICON_SIZE));
  // A pair whose icon has died is not found above, so it may still be listed. Removing it keeps
  // one pair per transform, which the first-match searches rely on.
  std::erase_if(mapObjects, [world](const MapObject& o) { return o.world.Get() == world; });
  mapObjects.push_back({world, rect});
  return rect;
}

bool GPSNavigator::StopTransformProjection(td::Transform* world) {
  auto it = std::find_if(mapObjects.begin(), mapObjects.end(),
                         [world](const MapObject& o) { return o.world.Get() == world; });
  if (it == mapObjects.end()) return false;
  // The icon goes first, since the iterator's pair is no longer valid after the erase.
  DropIcon(*it);
  mapObjects.erase(it);
  return true;
}

// Leaves the pair in mapObjects for the caller to remove: Refresh calls this from inside an erase
// over that vector, so changing it here would break the iteration.
void GPSNavigator::DropIcon(const MapObject& o) {
  td::RectTransform* icon = o.icon.Get();
  if (!icon) return;
  std::erase_if(legendIcons, [icon](const td::Ref<td::RectTransform>& r) { return r.Get() == icon; });
  GetApplication().Destroy(icon->gameObject());
}

void GPSNavigator::SetTarget(td::Transform* target3dTransform) {
  td::RectTransform* marker = targetTransform.Get();
  if (!marker) return;
  marker->gameObject()->SetActive(target3dTransform != nullptr);
  if (!target3dTransform) return;
  // The marker is placed once per call and Refresh does not move it, so a moving target needs
  // repeated calls. The position uses the current calibration, and OnEnable hides the marker
  // again.
  targetScreenPosition = CalculateScreenPosition(target3dTransform->GetPosition());
  marker->transform()->SetLocalPosition(targetScreenPosition);
}

void GPSNavigator::ZoomIn() {
  // Steps from the goal, not from the zoom on screen, so quick presses add up: two presses at 5
  // lead to 7 even if the first animation is unfinished.
  targetZoom = std::clamp(targetZoom + 1, 1.0f, std::max(1.0f, maxZoomFactor));
  // A routine still running would keep writing its own zoom against the new one.
  StopAllRoutines();
  StartRoutine(ZoomRoutine());
}

void GPSNavigator::ZoomOut() {
  targetZoom = std::clamp(targetZoom - 1, 1.0f, std::max(1.0f, maxZoomFactor));
  StopAllRoutines();
  StartRoutine(ZoomRoutine());
}

td::Routine GPSNavigator::ZoomRoutine() {
  co_await td::NextFrame();
  const float start = zoomFactor_;
  const float step = td::Time::FixedDeltaTime();
  for (float timer = zoomTime; timer >= 0; timer -= step) {
    // `t` falls from 1 to 0, moving the zoom from `start` to the goal: from 5 to 6 over 0.2 s, 0.1
    // s left gives 5.5. A zoomTime of zero jumps straight to the goal.
    const float t = zoomTime > 0 ? std::clamp(timer / zoomTime, 0.0f, 1.0f) : 0.0f;
    SetZoomFactor(targetZoom + (start - targetZoom) * t);
    co_await td::NextFixedStep();
  }
  // The timer's float steps may stop a step short of zero: the zoom ends on its goal.
  SetZoomFactor(targetZoom);
}

void GPSNavigator::OnDrag(td::Vector2 drag) {
  // Refresh multiplies the offset by the zoom in STATIC mode, so dividing here makes the picture
  // move equally far at any zoom: a drag of 10 at zoom 5 adds 2, shown as 10. The limit applies to
  // the length of the offset, not to each axis.
  offset = td::Vector2::ClampMagnitude(offset + drag * moveSpeed * (1.0f / zoomFactor_), maxOffset);
}

// The detector's delta is positive when the fingers come together: spreading them zooms
// in. The pinched zoom becomes the goal, so the buttons go on from it.
void GPSNavigator::OnPinch(float zoomDelta) {
  // Otherwise a running button animation would overwrite the pinched zoom at its next step.
  StopAllRoutines();
  SetZoomFactor(zoomFactor_ - zoomSpeed * zoomDelta);
  targetZoom = zoomFactor_;
}

void GPSNavigator::Subscribe() {
  Tarn::GestureDetector* detector = gesture.Get();
  if (!detector) return;
  // `gesture` is public and may be reassigned; the listener ids belong to this detector, so
  // Unsubscribe must go back to the same one.
  subscribedTo_ = detector;
  td::Ref<GPSNavigator> self(this);
  moveListener_ = detector->onMove.AddListener([self](td::Vector2 d) {
    if (GPSNavigator* n = td::Alive(self)) n->OnDrag(d);
  });
  zoomListener_ = detector->onZoom.AddListener([self](float d) {
    if (GPSNavigator* n = td::Alive(self)) n->OnPinch(d);
  });
}

void GPSNavigator::Unsubscribe() {
  if (Tarn::GestureDetector* detector = subscribedTo_.Get()) {
    if (moveListener_) detector->onMove.RemoveListener(*moveListener_);
    if (zoomListener_) detector->onZoom.RemoveListener(*zoomListener_);
  }
  subscribedTo_ = nullptr;
  moveListener_.reset();
  zoomListener_.reset();
}

void GPSNavigator::OnEnable() {
  follower_.Follow(*this, &GPSNavigator::OnPlayerCar);
  Calibrate();
  ResetMap();
  Subscribe();
  if (td::RectTransform* marker = targetTransform.Get()) marker->gameObject()->SetActive(false);
  SetZoomFactor(defaultZoomFactor);
  // Read back after clamping, so the goal is within the limits even if defaultZoomFactor is not.
  targetZoom = zoomFactor_;
  // Objects enabled while the map was closed get their icons now.
  for (MapProjectable* projectable : GetApplication().FindObjectsOfType<MapProjectable>())
    if (projectable->IsActiveAndEnabled() && !td::Alive(projectable->navigator)) projectable->AttachTo(*this);
}

// Projected icons and their pairs are kept, so projectables still attached are skipped when the
// map opens again.
void GPSNavigator::OnDisable() {
  StopAllRoutines();
  Unsubscribe();
  follower_.Leave();
}

void GPSNavigator::OnPlayerCar(const PlayerCarEvent& e) {
  // An event without a position leaves the target as it was.
  if (std::optional<td::Transform*> player = e.PlayerPosition()) target = *player;
}

void GPSNavigator::Refresh() {
  td::RectTransform* picture = minimapRect.Get();
  td::Transform* followed = target.Get();
  // Runs before the early return, so icons of destroyed objects go even when there is nothing to
  // follow. The last loop dereferences `world` unchecked and depends on this.
  std::erase_if(mapObjects, [this](const MapObject& o) {
    if (td::Alive(o.world)) return false;
    DropIcon(o);
    return true;
  });
  if (!picture || !followed) return;
  const td::Vector3 t = CalculateScreenPosition(followed->GetPosition());
  if (moveToPlayerPosition) {
    // A picture point t lies at (t + offset) × zoom from the parent's origin, so an offset of -t
    // centres it. For t = (30, -10) at zoom 5 the picture moves to (-150, 50).
    offset = td::Vector2(-t.x, -t.y);
    moveToPlayerPosition = false;
  }
  picture->transform()->SetLocalScale(mapScale);
  td::RectTransform* marker = positionRect.Get();
  if (type == MapType::STATIC) {
    picture->transform()->SetLocalPosition(td::Vector3(offset.x * zoomFactor_, offset.y * zoomFactor_, 0));
    if (marker) marker->transform()->SetLocalPosition(t);
  } else {
    // The pan offset plays no part here: the target is centred again at each refresh.
    picture->transform()->SetLocalPosition(t * -zoomFactor_);
    if (marker) marker->transform()->SetLocalPosition(td::Vector3::Zero());
  }
  if (marker)
    marker->transform()->SetLocalEulerAngles(
        td::Vector3(0, 0, -(followed->GetEulerAngles().y + rotationOffset.y)));
  for (const td::Ref<td::RectTransform>& legend : legendIcons)
    if (td::RectTransform* icon = legend.Get()) icon->transform()->SetLocalScale(legendScale);
  for (const MapObject& o : mapObjects)
    if (td::RectTransform* icon = o.icon.Get())
      icon->transform()->SetLocalPosition(CalculateScreenPosition(o.world.Get()->GetPosition()));
}

void GPSNavigator::FixedUpdate() {
  if (calculateOnFixedUpdate) Refresh();
}

void GPSNavigator::OnGUI() {
  if (td::Text* text = zoomFactorText.Get()) text->text = td::Format("{0:0.0}x", zoomFactor_);
  // The opposite test to the one in FixedUpdate, so just one of the two callbacks drives the
  // refresh.
  if (!calculateOnFixedUpdate) Refresh();
}

}  // namespace game
