// SPDX-License-Identifier: MIT
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace td {

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Positive when b lies counter-clockwise from a; ContainsNow uses the sign to tell sides.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void RectTransform::Register(TypeBuilder<RectTransform>& t) {
  t.Property("anchoredPosition.x", [](const RectTransform& r) {
    // The getter receives a const object, but reading the position runs Refresh, which may write
    // the layout and the Transform, hence the cast.
    return const_cast<RectTransform&>(r).GetAnchoredPosition().x;
  });
  t.Property("anchoredPosition.y", [](const RectTransform& r) {
    return const_cast<RectTransform&>(r).GetAnchoredPosition().y;
  });
  t.Property("sizeDelta.x", [](const RectTransform& r) { return r.GetSizeDelta().x; });
  t.Property("sizeDelta.y", [](const RectTransform& r) { return r.GetSizeDelta().y; });
  t.Property("rect.width", [](const RectTransform& r) { return const_cast<RectTransform&>(r).GetRect().width; });
  t.Property("rect.height", [](const RectTransform& r) { return const_cast<RectTransform&>(r).GetRect().height; });
}

// Looks only at the direct parent: a plain Transform in between gives null, and the rectangle is
// then laid out against an empty parent rectangle.
RectTransform* RectTransform::GetParentRectTransform() const {
  Transform* parent = transform()->GetParent();
  return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Null for a world-space or nested canvas, whose rectangle then follows its own anchors like any
// other.
Canvas* RectTransform::DrivingCanvas() const {
  Canvas* canvas = gameObject()->GetComponent<Canvas>();
  if (!canvas || canvas->renderMode == RenderMode::WORLD_SPACE) return nullptr;
  return canvas->IsRootCanvas() ? canvas : nullptr;
}

// Derives the size from the stored anchors and size deltas up the parent chain, writing nothing.
// In a parent 800 wide, anchors 0 to 1, sizeDelta -20 and pivot 0.5 give width 780 and x -390.
Rect RectTransform::LocalRectNow() const {
  Vector2 parentSize;
  if (const RectTransform* parent = GetParentRectTransform()) parentSize = parent->LocalRectNow().Size();
  Vector2 size(parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

// Reconciles the layout with the Transform in both directions: a direct move is taken into
// anchoredPosition_, then the resulting position is written back. The parent must be synced first,
// since its size is read here.
void RectTransform::SyncSelf() {
  Transform* t = transform();
  if (Canvas* canvas = DrivingCanvas()) {
    // The screen-space root covers the screen: nothing of its own layout is kept.
    Application& app = GetApplication();
    float scale = canvas->GetScaleFactor();
    float w = static_cast<float>(app.ScreenWidth());
    float h = static_cast<float>(app.ScreenHeight());
    // These overwrite whatever the setters stored. On a 1920 by 1080 screen at scale 2 the size is
    // 960 by 540 units and the pivot sits at pixel (960, 540).
    anchorMin_ = anchorMax_ = Vector2::Zero();
    pivot_ = Vector2(0.5f, 0.5f);
    sizeDelta_ = Vector2(w / scale, h / scale);
    anchoredPosition_ = Vector2(w / 2, h / 2);
    Vector3 position(w / 2, h / 2, 0);
    Vector3 scale3(scale, scale, 1);
    if (t->GetLocalScale() != scale3) t->SetLocalScale(scale3);
    // Under a parent the world values are set, so that an offset or rotated parent does not shift
    // the canvas off the screen.
    if (t->GetParent()) {
      if (t->GetPosition() != position) t->SetPosition(position);
      if (t->GetRotation() != Quaternion::Identity()) t->SetRotation(Quaternion::Identity());
    } else {
      if (t->GetLocalPosition() != position) t->SetLocalPosition(position);
      if (t->GetLocalRotation() != Quaternion::Identity()) t->SetLocalRotation(Quaternion::Identity());
    }
    // Read back rather than copied from position, because under a parent the local position can
    // differ from the world one.
    Vector3 local = t->GetLocalPosition();
    lastWritten_ = Vector2(local.x, local.y);
    return;
  }
  Rect parentRect;
  if (const RectTransform* parent = GetParentRectTransform()) parentRect = parent->LocalRectNow();
  Vector2 anchorPoint(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                      anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
  // With a parent rectangle from -400 to 400 and both x anchors at 0, the reference is -400; an
  // anchoredPosition of 30 then gives local x -370.
  Vector2 reference(parentRect.x + parentRect.width * anchorPoint.x, parentRect.y + parentRect.height * anchorPoint.y);
  Vector3 local = t->GetLocalPosition();
  Vector2 current(local.x, local.y);
  // Moved through the Transform since the last write: that move is the new placement.
  if (current != lastWritten_ && Finite(current)) anchoredPosition_ = current - reference;
  Vector2 wanted = reference + anchoredPosition_;
  if (wanted != current) t->SetLocalPosition(Vector3(wanted.x, wanted.y, local.z));
  lastWritten_ = wanted;
}

void RectTransform::Refresh() {
  // Ancestors first: each rectangle is placed in its parent's current rectangle.
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->GetParentRectTransform()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncSelf();
}

void RectTransform::RefreshHierarchy() {
  Refresh();
  // Children are pushed in reverse so that the stack pops them in sibling order. Plain Transforms
  // are walked through as well, so rectangles below them are reached.
  std::vector<Transform*> stack(transform()->Children().rbegin(), transform()->Children().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto* r = t->gameObject()->GetComponent<RectTransform>()) r->SyncSelf();
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
  }
}

Vector2 RectTransform::GetAnchoredPosition() {
  Refresh();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 value) {
  if (!Finite(value)) return;
  // Takes in a pending direct move of the Transform while the old anchors still hold; later it
  // would be measured from the wrong reference point. The second Refresh writes the new place. The
  // other setters keep this order.
  Refresh();
  anchorMin_ = value;
  Refresh();
}

void RectTransform::SetAnchorMax(Vector2 value) {
  if (!Finite(value)) return;
  Refresh();
  anchorMax_ = value;
  Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (!Finite(min) || !Finite(max)) return;
  Refresh();
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  if (!Finite(value)) return;
  // Without this first pass, a pending Transform move would be picked up by the later one and
  // replace the new value.
  Refresh();
  anchoredPosition_ = value;
  Refresh();
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (!Finite(value)) return;
  Refresh();
  sizeDelta_ = value;
  Refresh();
}

void RectTransform::SetPivot(Vector2 value) {
  if (!Finite(value)) return;
  Refresh();
  pivot_ = value;
  Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  if (!std::isfinite(size)) return;
  Refresh();
  Vector2 parentSize;
  if (const RectTransform* parent = GetParentRectTransform()) parentSize = parent->LocalRectNow().Size();
  // For a size of 300 in a parent 800 wide with anchors 0.25 and 0.75, the anchors already give
  // 400, so sizeDelta_.x becomes -100.
  if (axis == RectAxis::HORIZONTAL) sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  Refresh();
}

Rect RectTransform::GetRect() {
  Refresh();
  return LocalRectNow();
}

std::array<Vector3, 4> RectTransform::WorldCornersNow() const {
  Rect r = LocalRectNow();
  Transform* t = transform();
  return {t->TransformPoint(Vector3(r.XMin(), r.YMin(), 0)), t->TransformPoint(Vector3(r.XMin(), r.YMax(), 0)),
          t->TransformPoint(Vector3(r.XMax(), r.YMax(), 0)), t->TransformPoint(Vector3(r.XMax(), r.YMin(), 0))};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  Refresh();
  return WorldCornersNow();
}

Rect RectTransform::GetScreenRect() {
  auto c = GetWorldCorners();
  float xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
  for (const Vector3& p : c) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

Vector2 RectTransform::GetScreenPosition() {
  Refresh();
  Vector3 p = transform()->GetPosition();
  return Vector2(p.x, p.y);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) {
  Refresh();
  // A zero scale on any ancestor also flattens the rectangle, so the whole chain is checked before
  // inverting.
  for (const Transform* t = transform(); t; t = t->GetParent()) {
    Vector3 s = t->GetLocalScale();
    if (s.x == 0 || s.y == 0) return false;
  }
  Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
  localPoint = Vector2(local.x, local.y);
  return true;
}

bool RectTransform::ContainsNow(Vector2 p) const {
  auto c = WorldCornersNow();
  Vector2 q[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
  // Unrotated (the common case): half-open edges, as Rect::Contains.
  if (q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y) {
    // Min and max put the corners back in order when a negative scale mirrors the rectangle.
    Rect r = Rect::MinMaxRect(std::min(q[0].x, q[2].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[2].x),
                              std::max(q[0].y, q[2].y));
    return r.Contains(p);
  }
  // Any other quad of a rectangle under rotation and scale is a parallelogram: inside when
  // the point is on the same side of all four edges.
  float area = Cross(q[1] - q[0], q[2] - q[0]);
  // The sign gives the winding of the corners, which a mirroring scale reverses; a zero area means
  // the quad has collapsed and contains nothing.
  if (area == 0 || !std::isfinite(area)) return false;
  for (int i = 0; i < 4; ++i) {
    // A zero cross product, meaning a point in line with the edge, does not rule the point out.
    float side = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    if ((area > 0 && side < 0) || (area < 0 && side > 0)) return false;
  }
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
  Refresh();
  return ContainsNow(screenPoint);
}

GameObject* CreateUiObject(Application& app, std::string name, Transform* parent) {
  GameObject* go = app.CreateGameObject(std::move(name), parent);
  go->AddComponent<RectTransform>();
  return go;
}

}  // namespace td
