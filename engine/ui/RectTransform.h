// SPDX-License-Identifier: MIT
#pragma once
// The 2-D layout of a user-interface object: where its rectangle sits inside the rectangle
// of its parent. Lengths are canvas units; on a screen-space canvas one unit is
// scaleFactor screen pixels. Screen pixels have their origin at the bottom-left corner of
// the screen, y up (the convention of the engine's input).
//
// Placement. The anchors (anchorMin, anchorMax, fractions of the parent's rectangle) mark a
// reference area in the parent. The rectangle's size is the size of that area plus
// sizeDelta. Its pivot (a fraction of its own rectangle) sits at the point of the reference
// area picked by the pivot, moved by anchoredPosition. Changing the parent's size keeps
// anchoredPosition and sizeDelta, so anchored layouts follow a screen resize.
//
// The object's Transform carries the result: its local position (x, y) is the pivot relative
// to the parent's pivot, in the parent's units; z is left alone. Local scale and rotation
// are the Transform's own and apply about the pivot, so the usual Transform reads and
// writes work on interface objects, and on a screen-space canvas the world position of an
// object is its pivot in screen pixels. Moving the Transform directly (SetLocalPosition,
// SetPosition, re-parenting with the world position kept) moves anchoredPosition with it.
//
// The root rectangle of a screen-space canvas is driven by the canvas: it covers the whole
// screen (size = screen size / scale factor, pivot at the centre, local scale = scale
// factor). Layout is brought up to date lazily, on every read of this class and before
// every pointer raycast; writes through this class update the Transform at once.
//
// Non-finite arguments (NaN, infinity) are ignored: the value stays as it was.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace td {

class Canvas;
class GameObject;

enum class RectAxis { HORIZONTAL, VERTICAL };

class RectTransform final : public Component {
  TD_TYPE(RectTransform, Component)

 public:
  static void Register(TypeBuilder<RectTransform>& t);
  RectTransform() = default;

  Vector2 GetAnchorMin() const { return anchorMin_; }
  Vector2 GetAnchorMax() const { return anchorMax_; }
  Vector2 GetAnchoredPosition();
  Vector2 GetSizeDelta() const { return sizeDelta_; }
  Vector2 GetPivot() const { return pivot_; }
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetPivot(Vector2 value);
  // Makes the rectangle `size` units long on that axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle in its own units, relative to the pivot: (-pivot × size, size).
  Rect GetRect();
  // World positions of the corners: bottom-left, top-left, top-right, bottom-right (before
  // rotation). On a screen-space canvas these are screen pixels (z as the Transform gives).
  std::array<Vector3, 4> GetWorldCorners();
  // The screen area the rectangle covers: the bounds of its world corners.
  Rect GetScreenRect();
  // The pivot in screen pixels.
  Vector2 GetScreenPosition();
  // The screen point in the rectangle's own units (relative to the pivot). False when the
  // rectangle has a zero scale on an axis (no point maps back).
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint);
  // True when the screen point lies on the rectangle (the quad of its world corners). For an
  // unrotated rectangle the left and bottom edges count, the right and top edges do not, so
  // two rectangles that share an edge never both contain a point on it.
  bool ContainsScreenPoint(Vector2 screenPoint);

  // The RectTransform of the parent object, or null.
  RectTransform* GetParentRectTransform() const;

  // Brings this rectangle and its ancestors up to date (see the header comment).
  void Refresh();
  // Brings this rectangle and every rectangle below it up to date, parents first.
  void RefreshHierarchy();

 private:
  friend class UiInput;
  // Computations that assume Refresh has run for this object and its ancestors.
  Rect LocalRectNow() const;
  std::array<Vector3, 4> WorldCornersNow() const;
  bool ContainsNow(Vector2 screenPoint) const;
  void SyncSelf();
  Canvas* DrivingCanvas() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  // The local (x, y) this class last gave the Transform; a different value found there
  // means the Transform was moved directly. A fresh Transform sits at (0, 0).
  Vector2 lastWritten_;
};

// Creates an object with a RectTransform under `parent` (any transform, or null).
GameObject* CreateUiObject(Application& app, std::string name, Transform* parent = nullptr);

}  // namespace td
