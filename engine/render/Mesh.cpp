// SPDX-License-Identifier: MIT
#include "engine/render/Mesh.h"

#include <algorithm>

namespace td {

// Holds the mesh arrays and checks each new array in full before moving it in, so a refusal leaves
// the old data intact. Build a mesh with vertices first, since normals, uv and triangles are
// checked against their count. The filter at the end adds a private copy on demand.
bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  const int count = static_cast<int>(vertices.size());
  // The largest index is enough, as SetTriangles has already refused negative ones. An index of 3
  // with 3 new vertices is refused.
  if (!triangles_.empty() && *std::max_element(triangles_.begin(), triangles_.end()) >= count) return false;
  vertices_ = std::move(vertices);
  // Normals of matching length stay even if the vertices moved, so call RecalculateNormals after
  // changing the shape.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  RecalculateBounds();
  return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!normals.empty() && normals.size() != vertices_.size()) return false;
  normals_ = std::move(normals);
  return true;
}

bool Mesh::SetUv(std::vector<Vector2> uv) {
  if (!uv.empty() && uv.size() != vertices_.size()) return false;
  uv_ = std::move(uv);
  return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) return false;
  const int count = VertexCount();
  for (int index : triangles)
    if (index < 0 || index >= count) return false;
  triangles_ = std::move(triangles);
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = Bounds();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3::Zero());
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // The cross product's length is twice the triangle's area: the weighting.
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // Faces sharing a vertex index share its normal and look smooth there; a hard edge needs
    // separate vertices at the same position.
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) n = n.Normalized();
  normals_ = std::move(sums);
}

void MeshFilter::Register(TypeBuilder<MeshFilter>& t) {
  t.Property("vertexCount", [](const MeshFilter& f) { return f.mesh_ ? f.mesh_->VertexCount() : 0; });
  t.Property("hasOwnMesh", [](const MeshFilter& f) { return f.owned_; });
}

// This holds even when the filter's own copy is passed back in: the next GetMesh copies it again.
void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  owned_ = false;
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
  if (mesh_ && !owned_) {
    // Pointers taken earlier from GetSharedMesh's result still lead to the old mesh and do not see
    // edits to the copy.
    mesh_ = std::make_shared<Mesh>(*mesh_);
    owned_ = true;
  }
  return mesh_;
}

}  // namespace td
