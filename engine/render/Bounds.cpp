// SPDX-License-Identifier: MIT
#include "engine/render/Bounds.h"

#include <cmath>

namespace td {

namespace {
// Builds, grows, tests and transforms axis-aligned boxes; both Encapsulate overloads go through
// SetMinMax, and the tests compare corners derived from the centre and extents.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Bounds::Bounds(Vector3 center, Vector3 size) : center(center), extents(Abs(size) * 0.5f) {}

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // The corners may come swapped on any axis: x values 4 and 2 give lo 2, hi 4, extent 1 and
  // centre 3.
  Vector3 lo = Vector3::Min(min, max);
  Vector3 hi = Vector3::Max(min, max);
  extents = (hi - lo) * 0.5f;
  center = lo + extents;
}

// A zero-size box still counts as its centre point, so the result spans that point too.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 point) const {
  Vector3 lo = Min(), hi = Max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  Vector3 a0 = Min(), a1 = Max(), b0 = other.Min(), b1 = other.Max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
  // The image of a box under a linear map has half-size |M| * extents (per axis).
  Vector3 c = matrix.MultiplyPoint3x4(center);
  Vector3 e;
  for (int row = 0; row < 3; ++row) {
    // Absolute values keep terms of opposite sign from cancelling. Extents (1, 1, 1) turned 45
    // degrees about z give about 1.414 in x.
    e[row] = std::fabs(matrix(row, 0)) * extents.x + std::fabs(matrix(row, 1)) * extents.y +
             std::fabs(matrix(row, 2)) * extents.z;
  }
  // Set field by field because the constructor takes a full size and would halve e.
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

}  // namespace td
