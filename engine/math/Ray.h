// SPDX-License-Identifier: MIT
#pragma once
// A half-line from origin along direction (unit length when made by the constructor).

#include "engine/math/Vector3.h"

namespace td {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  constexpr Ray() = default;
  // direction is normalised; a zero direction stays zero.
  Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace td
