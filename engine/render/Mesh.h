// SPDX-License-Identifier: MIT
#pragma once
// Triangle meshes and the component that gives an object its mesh.
//
// A Mesh keeps its arrays consistent, so readers (the renderer's bounds, a mesh collider,
// the brush painter) can index them without checks:
//   - normals and uv are either empty or exactly one per vertex;
//   - triangles hold whole triangles (a multiple of 3 indices), every index in 0..vertexCount-1;
//   - the bounds enclose the vertices (recomputed whenever the vertices change).
// A setter that would break these refuses the new array: it returns false and changes nothing.
// Front faces wind clockwise seen from the front (left-handed, y up).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace td {

class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& Uv() const { return uv_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Refused when the current triangles index past the new vertex count (set the triangles
  // first, or Clear). Normals and uv of another length than the new count are dropped:
  // they no longer belong to these vertices.
  bool SetVertices(std::vector<Vector3> vertices);
  // Empty, or one per vertex.
  bool SetNormals(std::vector<Vector3> normals);
  bool SetUv(std::vector<Vector2> uv);
  // A multiple of 3 indices, each in 0..VertexCount()-1.
  bool SetTriangles(std::vector<int> triangles);
  void Clear();

  Bounds GetBounds() const { return bounds_; }
  void RecalculateBounds();
  // Per-vertex normals: the area-weighted sum of the faces around the vertex, normalised.
  // Vertices on no triangle get (0, 0, 0).
  void RecalculateNormals();

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<int> triangles_;
  Bounds bounds_;
};

// The mesh of an object, with the same shared-versus-instance rule as a renderer's
// materials: the shared mesh is the one many objects may use; GetMesh makes (once) a copy
// this filter owns, so editing it changes this object only.
class MeshFilter final : public Component {
  TD_TYPE(MeshFilter, Component)

 public:
  static void Register(TypeBuilder<MeshFilter>& t);

  // Null when the object has no mesh.
  const std::shared_ptr<Mesh>& GetSharedMesh() const { return mesh_; }
  // The mesh becomes shared again: a later GetMesh copies it.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // This filter's own copy, made on the first call after a shared mesh was set; null when
  // there is no mesh.
  std::shared_ptr<Mesh> GetMesh();
  void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }
  bool HasOwnMesh() const { return owned_; }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};

}  // namespace td
