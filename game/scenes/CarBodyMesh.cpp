// SPDX-License-Identifier: MIT
#include "game/scenes/CarBodyMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"

namespace game {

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
        const td::Vector3 p = n + right * (2 * s - 1) + up * (2 * t - 1);
        vertices.emplace_back(p.x * half.x, p.y * half.y, p.z * half.z);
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
  auto mesh = std::make_shared<td::Mesh>();
  mesh->name = "CarBody";
  mesh->SetVertices(std::move(vertices));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace game
