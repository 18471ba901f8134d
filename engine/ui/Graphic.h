// SPDX-License-Identifier: MIT
#pragma once
// The base of everything drawn on a canvas (images, raw images, texts, custom graphics):
// a colour, whether it catches the pointer, and the mesh a front end draws.
//
// Meshes are built on request (BuildMesh) in the graphic's own units, relative to its
// RectTransform's pivot; a front end maps them with the Transform's world matrix. No GPU is
// assumed, so nothing is cached: the mesh always reflects the current state.
//
// A graphic catches the pointer when it is active and enabled, raycastTarget is set, no
// canvas group above it stops raycasts, the point lies on its rectangle and
// IsRaycastLocationValid agrees. Its alpha does not matter (an invisible graphic still
// catches taps, as an empty panel over a screen should).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace td {

class Canvas;
class RectTransform;

struct UiVertex {
  Vector3 position;  // the graphic's units, relative to its pivot
  Color color;
  Vector2 uv;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, three per entry

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Two triangles over `rect` with the texture area `uv` (normalised), one colour.
  void AddQuad(const Rect& rect, const Color& color, const Rect& uv = Rect(0, 0, 1, 1));
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
};

class Graphic : public Behaviour {
  TD_TYPE(Graphic, Behaviour)

 public:
  static void Register(TypeBuilder<Graphic>& t);

  Color color = Color::White();
  bool raycastTarget = true;
  // Opacity applied by controls on top of `color` (a toggle's checkmark fades to 0 when
  // off), 0..1; what a renderer's alpha would be.
  float rendererAlpha = 1.0f;

  // The RectTransform on the same object; null when it has none (then the graphic covers
  // nothing and never catches the pointer).
  RectTransform* GetRectTransform() const;
  // The nearest canvas on this object or above it; null outside any canvas.
  Canvas* GetCanvas() const;
  // color.a × rendererAlpha × the alpha of the canvas groups above.
  float DrawAlpha() const;

  // Clears `mesh` and fills it through OnPopulateMesh.
  void BuildMesh(UiMesh& mesh) const;

  // Custom draw hook: fills the mesh (empty on entry) in the graphic's units. The default
  // is one quad over the rectangle in `color`.
  virtual void OnPopulateMesh(UiMesh& mesh) const;
  // Hit filter run after the rectangle test (for shaped buttons); the point is in the
  // graphic's units, relative to the pivot.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const {
    (void)localPoint;
    return true;
  }

 protected:
  Graphic() = default;
  // The rectangle in own units (zero without a RectTransform).
  Rect CurrentRect() const;
};

// A graphic whose mesh comes from a function set by the scene: the hook of a control that
// draws itself (a gauge, a line chart). Without `populate` it draws the default quad.
class CustomGraphic : public Graphic {
  TD_TYPE(CustomGraphic, Graphic)

 public:
  static void Register(TypeBuilder<CustomGraphic>& t) { (void)t; }
  // Receives the graphic and its rectangle (own units, relative to the pivot).
  std::function<void(const CustomGraphic&, const Rect&, UiMesh&)> populate;

  void OnPopulateMesh(UiMesh& mesh) const override;
};

}  // namespace td
