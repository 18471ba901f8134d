// SPDX-License-Identifier: MIT
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/physics/PhysicsWorld.h"

namespace td {

// Checks triangle data before a collider uses it and passes the mesh on to the world. Validate
// returns at the first problem it finds, and an empty string means none. SetMesh logs that problem
// but stores the mesh all the same, then calls ShapeChanged.
std::string CollisionMesh::Validate() const {
  if (triangles.empty()) return "the mesh has no triangles";
  if (triangles.size() % 3 != 0)
    return "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of three";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return "index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is outside the " +
             std::to_string(vertices.size()) + " vertices";
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return "vertex " + std::to_string(i) + " is not finite";
  }
  if (!uv.empty() && uv.size() != vertices.size())
    return std::to_string(uv.size()) + " UVs for " + std::to_string(vertices.size()) + " vertices";
  return {};
}

void MeshCollider::Register(TypeBuilder<MeshCollider>& t) {
  t.Property("triangleCount", [](const MeshCollider& c) {
    // Counts the triangles of the stored mesh even if it failed validation; without a mesh it is
    // 0.
    return c.GetMesh() ? static_cast<int>(c.GetMesh()->triangles.size() / 3) : 0;
  });
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  if (mesh) {
    std::string problem = mesh->Validate();
    if (!problem.empty()) GetApplication().GetLog().Error("MeshCollider on '" + GetName() + "': " + problem);
  }
  mesh_ = std::move(mesh);
  // Also runs for a null mesh, so clearing the mesh reaches the world just as a new one does.
  ShapeChanged();
}

}  // namespace td
