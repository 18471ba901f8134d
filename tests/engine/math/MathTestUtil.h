/*
 * Gives the math tests comparisons within a tolerance that print both operands on failure, so a
 * failed EXPECT_TRUE still shows the values.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td {

inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
  if (Approximately(a, b, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString() << " (" << a.x
                                       << ", " << a.y << ", " << a.z << ")";
}

// Same rotation, whichever of q / -q represents it.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float eps = 1e-4f) {
  // For unit quaternions q and -q the dot is -1, so its absolute value is what must be close to 1.
  float d = Quaternion::Dot(a.Normalized(), b.Normalized());
  if (1.0f - (d < 0 ? -d : d) < eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString() << " dot " << d;
}

}  // namespace td
