// SPDX-License-Identifier: MIT
#pragma once
// Tolerant comparisons of vectors and rotations for tests, as predicates for EXPECT_TRUE:
//   EXPECT_TRUE(Near(camera.WorldToScreenPoint(p), {640, 360, 10}, 1e-3f)) << "centre";
// On failure they print both values in full precision and the difference (the vectors'
// own ToString rounds to one decimal, which hides what went wrong).

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td::test {

namespace detail {

// Seven significant digits, a float's precision.
inline std::string Exact(float value) {
  std::ostringstream out;
  out.precision(7);
  out << value;
  return out.str();
}

inline std::string Exact(std::initializer_list<float> values) {
  std::string out = "(";
  for (float v : values) out += (out.size() > 1 ? ", " : "") + Exact(v);
  return out + ")";
}

}  // namespace detail

// Each component within `tolerance` of the expected one (inclusive, as EXPECT_NEAR).
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  const Vector3 d = actual - expected;
  if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << detail::Exact({actual.x, actual.y, actual.z}) << " is not within "
                                       << detail::Exact(tolerance) << " of "
                                       << detail::Exact({expected.x, expected.y, expected.z}) << ": it differs by "
                                       << detail::Exact({d.x, d.y, d.z});
}

// The same rotation, whichever of q and -q represents it: 1 - |dot| of the normalised
// quaternions below `tolerance`.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
  const float dot = Quaternion::Dot(actual.Normalized(), expected.Normalized());
  if (1.0f - std::fabs(dot) < tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << detail::Exact({actual.x, actual.y, actual.z, actual.w})
                                       << " is not the rotation "
                                       << detail::Exact({expected.x, expected.y, expected.z, expected.w}) << ": "
                                       << detail::Exact(Quaternion::Angle(actual, expected)) << " degrees apart, dot "
                                       << detail::Exact(dot);
}

}  // namespace td::test
