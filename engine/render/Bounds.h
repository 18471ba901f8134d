// SPDX-License-Identifier: MIT
#pragma once
// An axis-aligned box by centre and half-size (extents), in world or mesh units. Extents
// are never negative: a box made from a negative size takes its absolute value.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace td {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  Bounds(Vector3 center, Vector3 size);

  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);

  // Grows the box to take in the point (or the other box).
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Boundaries count as inside.
  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;

  // The axis-aligned box around this one after the affine transform (TRS matrices).
  Bounds Transformed(const Matrix4x4& matrix) const;
};

}  // namespace td
