// SPDX-License-Identifier: MIT
#pragma once
// A static collider made of triangles, for roads, terrain and paintable surfaces. It never
// moves with a rigidbody: under one it still follows its own transform like a static
// collider (a Warning line says so once). It cannot be a trigger (the flag is ignored
// with a Warning line). Raycast hits on it carry the triangle index, the barycentric
// coordinate and, when the mesh has per-vertex UVs, the interpolated texture coordinate.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace td {

struct CollisionMesh {
  std::vector<Vector3> vertices;  // local space
  std::vector<int> triangles;     // three vertex indices per triangle
  std::vector<Vector2> uv;        // empty, or one per vertex

  // Empty when the mesh is usable; otherwise what is wrong with it (no triangles, an
  // index out of range, a count not a multiple of three, a UV count that does not match,
  // a non-finite vertex).
  std::string Validate() const;
};

class MeshCollider final : public Collider {
  TD_TYPE(MeshCollider, Collider)

 public:
  static void Register(TypeBuilder<MeshCollider>& t);

  // Shared: many colliders may use one mesh. A mesh that fails Validate() is logged as an
  // Error and leaves the collider without a shape (it touches nothing) until a good one
  // is set.
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  const std::shared_ptr<const CollisionMesh>& GetMesh() const { return mesh_; }

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace td
