// SPDX-License-Identifier: MIT
#pragma once
// The application's one seedable random source. The distributions are computed here (not
// by the standard library's, whose results differ between implementations) so that a seed
// gives the same sequence everywhere.

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace td {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5EED) { SetSeed(seed); }
  void SetSeed(uint64_t seed);
  uint64_t NextU64();
  // [min, max) for ints; returns min when max <= min.
  int Range(int min, int maxExclusive);
  // [min, max] for floats (either order).
  float Range(float min, float max);
  float Value();  // [0, 1]
  double NextDouble();  // [0, 1)
  Vector2 InsideUnitCircle();
  Vector3 InsideUnitSphere();
  Vector3 OnUnitSphere();

 private:
  uint64_t s_[4];
};

}  // namespace td
