// SPDX-License-Identifier: MIT
#include "game/scenes/CarBodyMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"

namespace game {
namespace {

constexpr float WAIST_Y = 2 * CarBodyMesh::WAIST - 1;  // the waist in -1..1
constexpr float CABIN_NARROWING = 0.14f;               // the roof is this much narrower than the body
constexpr float GLASS_LIFT = 0.012f;                   // metres off the body's surface
constexpr float PI = 3.14159265f;

// A point of the unit box (-1..1 on each axis) moved onto the car's shape, in metres.
td::Vector3 Shaped(td::Vector3 p, td::Vector3 half) {
  const float top = CarBodyMesh::TopAt(p.z);
  // Rows above the waist share what is left up to the top; rows below keep the box.
  float y = p.y;
  if (p.y > WAIST_Y) y = WAIST_Y + (p.y - WAIST_Y) / (1 - WAIST_Y) * (top - WAIST_Y);
  const float above = std::max(0.0f, (y - WAIST_Y) / (1 - WAIST_Y));
  const float x = p.x * (1 - CABIN_NARROWING * above);
  return {x * half.x, y * half.y, p.z * half.z};
}

std::shared_ptr<td::Mesh> Finish(const char* name, std::vector<td::Vector3> vertices, std::vector<int> triangles,
                                 std::vector<td::Vector2> uv = {}) {
  auto mesh = std::make_shared<td::Mesh>();
  mesh->name = name;
  mesh->SetVertices(std::move(vertices));
  if (!uv.empty()) mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  return mesh;
}

void Quad(std::vector<td::Vector3>& v, std::vector<int>& t, td::Vector3 a, td::Vector3 b, td::Vector3 c, td::Vector3 d) {
  const int base = static_cast<int>(v.size());
  v.insert(v.end(), {a, b, c, d});
  t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

float CarBodyMesh::TopAt(float z) {
  // The cabin's roof over the middle, the screens sloping down to the bonnet and the boot.
  // A hatchback's: the rear screen falls to the tail, the windscreen to a short bonnet. The
  // breaks fall on the lines of the default grid (quarters of the length), so its faces
  // follow the shape.
  constexpr float ROOF_FROM = -0.5f, ROOF_TO = 0.0f, SCREEN_FRONT = 0.5f, SCREEN_BACK = -1.0f;
  constexpr float BONNET = WAIST_Y + 0.08f;
  if (z >= ROOF_FROM && z <= ROOF_TO) return 1;
  if (z > ROOF_TO) return z >= SCREEN_FRONT ? BONNET : 1 + (BONNET - 1) * (z - ROOF_TO) / (SCREEN_FRONT - ROOF_TO);
  return z <= SCREEN_BACK ? BONNET : 1 + (BONNET - 1) * (ROOF_FROM - z) / (ROOF_FROM - SCREEN_BACK);
}

std::shared_ptr<td::Mesh> CarBodyMesh::Build(td::Vector3 size, int cells) {
  cells = std::clamp(cells, 1, 256);
  const td::Vector3 half = size * 0.5f;
  const td::Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  std::vector<td::Vector3> vertices;
  std::vector<td::Vector2> uv;
  std::vector<int> triangles;
  for (int side = 0; side < 6; ++side) {
    const td::Vector3 n = normals[side];
    // Right and up as seen from outside the side; front faces wind clockwise seen from there.
    const td::Vector3 up = std::fabs(n.y) > 0 ? td::Vector3(0, 0, 1) : td::Vector3(0, 1, 0);
    const td::Vector3 right = td::Vector3::Cross(up, n * -1.0f);
    const td::Vector2 cell(static_cast<float>(side % 3) / 3, static_cast<float>(side / 3) / 2);
    const int base = static_cast<int>(vertices.size());
    for (int j = 0; j <= cells; ++j) {
      for (int i = 0; i <= cells; ++i) {
        const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
        vertices.push_back(Shaped(n + right * (2 * s - 1) + up * (2 * t - 1), half));
        uv.emplace_back(cell.x + s / 3, cell.y + t / 2);
      }
    }
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        const int bl = base + j * (cells + 1) + i, br = bl + 1, tl = bl + cells + 1, tr = tl + 1;
        for (int k : {bl, tl, tr, bl, tr, br}) triangles.push_back(k);
      }
    }
  }
  return Finish("CarBody", std::move(vertices), std::move(triangles), std::move(uv));
}

std::shared_ptr<td::Mesh> CarBodyMesh::BuildGlass(td::Vector3 size, td::Vector3 offset) {
  const td::Vector3 half = size * 0.5f;
  // The window band: from a little above the waist to a little below the roof, along the
  // cabin (where the top is above the band's lower edge).
  constexpr int STEPS = 12;
  constexpr float LOW = WAIST_Y + 0.12f;
  std::vector<td::Vector3> v;
  std::vector<int> t;
  auto at = [&](float x, float y, float z, td::Vector3 out) {
    return Shaped({x, y, z}, half) + out * GLASS_LIFT - offset;
  };
  // The sides: quads between successive z steps, as high as the cabin allows there.
  for (float sx : {-1.0f, 1.0f}) {
    for (int i = 0; i < STEPS; ++i) {
      const float z0 = -1 + 2.0f * i / STEPS, z1 = -1 + 2.0f * (i + 1) / STEPS;
      const float h0 = CarBodyMesh::TopAt(z0) - 0.1f, h1 = CarBodyMesh::TopAt(z1) - 0.1f;
      if (h0 <= LOW || h1 <= LOW) continue;
      const td::Vector3 out(sx, 0, 0);
      Quad(v, t, at(sx, LOW, z0, out), at(sx, h0, z0, out), at(sx, h1, z1, out), at(sx, LOW, z1, out));
    }
  }
  // The screens: across the slopes at front and back, just above the surface.
  for (float sz : {-1.0f, 1.0f}) {
    float from = 0, to = 0;  // z of the slope's foot and head
    for (int i = 0; i <= 200; ++i) {
      const float z = sz * i / 200.0f;
      if (CarBodyMesh::TopAt(z) > 0.999f) to = z;
      if (CarBodyMesh::TopAt(z) > LOW + 0.02f) from = z;
    }
    const float yFrom = CarBodyMesh::TopAt(from), yTo = CarBodyMesh::TopAt(to) - 0.02f;
    const td::Vector3 out(0, 1, sz);
    const float inset = 0.85f;
    Quad(v, t, at(-inset, yFrom, from, out), at(-inset, yTo, to, out), at(inset, yTo, to, out),
         at(inset, yFrom, from, out));
  }
  return Finish("CarGlass", std::move(v), std::move(t));
}

std::shared_ptr<td::Mesh> CarBodyMesh::BuildWheel(float radius, float width) {
  std::vector<td::Vector3> v;
  std::vector<int> t;
  const float hw = width * 0.5f;
  auto rim = [&](int i, float x) {
    const float a = 2 * PI * static_cast<float>(i) / WHEEL_SIDES;
    return td::Vector3(x, std::cos(a) * radius, std::sin(a) * radius);
  };
  for (int i = 0; i < WHEEL_SIDES; ++i) Quad(v, t, rim(i, -hw), rim(i + 1, -hw), rim(i + 1, hw), rim(i, hw));
  // The two faces, fans around the hub.
  for (float x : {-hw, hw}) {
    const int centre = static_cast<int>(v.size());
    v.emplace_back(x, 0, 0);
    for (int i = 0; i < WHEEL_SIDES; ++i) {
      const int base = static_cast<int>(v.size());
      v.push_back(rim(i, x));
      v.push_back(rim(i + 1, x));
      t.insert(t.end(), {centre, base, base + 1});
    }
  }
  return Finish("CarWheel", std::move(v), std::move(t));
}

std::shared_ptr<td::Mesh> CarBodyMesh::BuildLamp(td::Vector3 size) {
  const td::Vector3 h = size * 0.5f;
  std::vector<td::Vector3> v;
  std::vector<int> t;
  auto c = [&](int i) { return td::Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z); };
  Quad(v, t, c(0), c(2), c(3), c(1));
  Quad(v, t, c(4), c(5), c(7), c(6));
  Quad(v, t, c(0), c(1), c(5), c(4));
  Quad(v, t, c(2), c(6), c(7), c(3));
  Quad(v, t, c(0), c(4), c(6), c(2));
  Quad(v, t, c(1), c(3), c(7), c(5));
  return Finish("CarLamp", std::move(v), std::move(t));
}

}  // namespace game
