// SPDX-License-Identifier: MIT
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace td {

// Builds quads for UI meshes and answers what is needed to draw a graphic: its rectangle, its
// canvas and its final opacity. BuildMesh empties the mesh and hands it to the virtual
// OnPopulateMesh, whose default adds one quad over CurrentRect; CustomGraphic puts a scene
// function in its place.
void UiMesh::AddQuad(const Rect& rect, const Color& color, const Rect& uv) {
  // Taken before the corners are pushed, so a quad added to a filled mesh refers to its own
  // corners: with 4 vertices present the indices are 4, 5, 6 and 6, 7, 4.
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({Vector3(rect.XMin(), rect.YMin(), 0), color, Vector2(uv.XMin(), uv.YMin())});
  vertices.push_back({Vector3(rect.XMin(), rect.YMax(), 0), color, Vector2(uv.XMin(), uv.YMax())});
  vertices.push_back({Vector3(rect.XMax(), rect.YMax(), 0), color, Vector2(uv.XMax(), uv.YMax())});
  vertices.push_back({Vector3(rect.XMax(), rect.YMin(), 0), color, Vector2(uv.XMax(), uv.YMin())});
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base + 2, base + 3, base);
}

// The indices are absolute positions in `vertices` and are not checked, so code that appends
// several shapes must add its own base.
void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void Graphic::Register(TypeBuilder<Graphic>& t) {
  t.Field("raycastTarget", &Graphic::raycastTarget);
  t.Field("rendererAlpha", &Graphic::rendererAlpha);
  t.Property("color.r", [](const Graphic& g) { return g.color.r; });
  t.Property("color.g", [](const Graphic& g) { return g.color.g; });
  t.Property("color.b", [](const Graphic& g) { return g.color.b; });
  t.Property("color.a", [](const Graphic& g) { return g.color.a; });
  t.Property("drawAlpha", [](const Graphic& g) { return g.DrawAlpha(); });
}

RectTransform* Graphic::GetRectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
  for (Transform* t = transform(); t; t = t->GetParent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
  return nullptr;
}

// The default quad carries `color` alone, so rendererAlpha and the group alpha enter only here.
// With color.a 0.5, rendererAlpha 1 and a group at 0.5 the result is 0.25. Each call walks all the
// way up to the root or to a group that ignores its parents.
float Graphic::DrawAlpha() const { return color.a * rendererAlpha * CanvasGroup::EffectOn(*gameObject()).alpha; }

Rect Graphic::CurrentRect() const {
  RectTransform* r = GetRectTransform();
  return r ? r->GetRect() : Rect();
}

void Graphic::BuildMesh(UiMesh& mesh) const {
  // Overrides only append, so a reused mesh would keep its old triangles without this.
  mesh.Clear();
  OnPopulateMesh(mesh);
}

void Graphic::OnPopulateMesh(UiMesh& mesh) const { mesh.AddQuad(CurrentRect(), color); }

void CustomGraphic::OnPopulateMesh(UiMesh& mesh) const {
  if (populate) populate(*this, CurrentRect(), mesh);
  else Graphic::OnPopulateMesh(mesh);
}

}  // namespace td
