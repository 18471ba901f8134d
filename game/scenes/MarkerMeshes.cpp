// SPDX-License-Identifier: MIT
#include "game/scenes/MarkerMeshes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace game {
namespace {

// Builds the marker solids by walking round a circle and adding faces to one vertex list and one
// index list, which Finish turns into a mesh. Walls and bands go through Quad, while the column's
// caps index their own fans. The order of the corners decides which way a face looks, so it must
// stay as it is for the solids to face outwards.
constexpr float TAU = 6.28318531f;

td::Vector3 Around(float radius, int step, int steps, float y) {
  // The modulo brings the last step back to angle 0, so step 32 of 32 gives exactly the point of
  // step 0 and the seam closes without a gap.
  const float a = TAU * static_cast<float>(step % steps) / static_cast<float>(steps);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A quad a, b, c, d wound so that its front faces the side from which a, b, c run anticlockwise.
void Quad(std::vector<td::Vector3>& v, std::vector<int>& t, td::Vector3 a, td::Vector3 b, td::Vector3 c,
          td::Vector3 d) {
  // Read before the insert, so it is the index of `a`: with 4 vertices present the triangles are
  // 4, 5, 6 and 4, 6, 7. Quads share no vertices, so edges between faces stay sharp.
  const int base = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<td::Mesh> Finish(const char* name, std::vector<td::Vector3> v, std::vector<int> t) {
  auto mesh = std::make_shared<td::Mesh>();
  mesh->name = name;
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  // Needs both the vertices and the triangles, so it comes last.
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

std::shared_ptr<td::Mesh> MarkerMeshes::Ring(float outerRadius, float width, float height) {
  // A band as wide as the radius or wider would give a zero or negative inner radius; the floor
  // leaves a 0.01 hole instead.
  const float inner = std::fmax(0.01f, outerRadius - width);
  std::vector<td::Vector3> v;
  std::vector<int> t;
  constexpr int N = RING_SEGMENTS;
  for (int i = 0; i < N; ++i) {
    const td::Vector3 o0 = Around(outerRadius, i, N, 0), o1 = Around(outerRadius, i + 1, N, 0);
    const td::Vector3 i0 = Around(inner, i, N, 0), i1 = Around(inner, i + 1, N, 0);
    const td::Vector3 up(0, height, 0);
    Quad(v, t, o0, o0 + up, o1 + up, o1);  // outer wall
    Quad(v, t, i1, i1 + up, i0 + up, i0);  // inner wall
    Quad(v, t, o0 + up, i0 + up, i1 + up, o1 + up);  // top
    Quad(v, t, o1, i1, i0, o0);  // bottom
  }
  return Finish("MarkerRing", std::move(v), std::move(t));
}

std::shared_ptr<td::Mesh> MarkerMeshes::Column(float radius, float height) {
  std::vector<td::Vector3> v;
  std::vector<int> t;
  constexpr int N = COLUMN_SIDES;
  const td::Vector3 up(0, height, 0);
  for (int i = 0; i < N; ++i) {
    const td::Vector3 a = Around(radius, i, N, 0), b = Around(radius, i + 1, N, 0);
    Quad(v, t, a, a + up, b + up, b);
  }
  // The caps: fans round their centres.
  for (const float y : {0.0f, height}) {
    const int centre = static_cast<int>(v.size());
    v.push_back({0, y, 0});
    for (int i = 0; i < N; ++i) v.push_back(Around(radius, i, N, y));
    for (int i = 0; i < N; ++i) {
      // The modulo closes the fan: the first cap has its centre at 32 and its rim at 33 to 40, so
      // the last triangle joins 40 to 33. The two caps need opposite orders to face down and up.
      const int a = centre + 1 + i, b = centre + 1 + (i + 1) % N;
      if (y > 0) t.insert(t.end(), {centre, b, a});
      else t.insert(t.end(), {centre, a, b});
    }
  }
  return Finish("MarkerColumn", std::move(v), std::move(t));
}

}  // namespace game
