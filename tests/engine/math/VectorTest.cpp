// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/support/MathMatchers.h"

namespace td {
namespace {

using test::Near;

// Checks the vector types with small inputs whose results can be worked out by hand, starting from
// the axis convention that the cross products rest on. EXPECT_EQ serves results that need no
// allowance for rounding, Near and EXPECT_FLOAT_EQ those that may. Vector3 carries the bulk, with
// Vector2 and Vector4 joining in for damping, text and conversions.
TEST(Vector3, AxesFollowTheLeftHandedConvention) {
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(-Vector3::Forward(), Vector3::Back());
  EXPECT_EQ(Vector3::Left() + Vector3::Right(), Vector3::Zero());
  EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(1, 2, 3) * 2.0f);
  EXPECT_EQ(Vector3(2, 4, 6) / 2.0f, Vector3(1, 2, 3));
  EXPECT_EQ(Vector3(1, 2), Vector3(1, 2, 0));
  // 3.0001 must count as different under ==, while Approximately still accepts 3.000001, which a
  // float can tell from 3.
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
  EXPECT_TRUE(Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
}

TEST(Vector3, LengthsNormalisationAndIndexing) {
  Vector3 v(3, 4, 0);
  EXPECT_FLOAT_EQ(v.Magnitude(), 5);
  EXPECT_FLOAT_EQ(v.SqrMagnitude(), 25);
  EXPECT_TRUE(Near(v.Normalized(), Vector3(0.6f, 0.8f, 0)));
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  // A length this small is treated as zero instead of being blown up to a unit vector.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
  // Normalized left v at (3, 4, 0); this call changes v itself.
  v.Normalize();
  EXPECT_FLOAT_EQ(v.Magnitude(), 1);
  EXPECT_EQ(v[1], v.y);
  // operator[] hands out a reference, so the write lands in z.
  v[2] = 7;
  EXPECT_EQ(v.z, 7);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(Vector2()[-1], std::out_of_range);
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 10, 0), 2), Vector3(0, 2, 0)));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 1, 4)), 3);
}

TEST(Vector3, AnglesProjectionsAndMoves) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1e-8f, 0)), 0);  // no NaN from acos
  // Turning from forward to right is positive about up (clockwise seen from above).
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90);
  // A dot product of 15 over a squared length of 25 gives 0.6, and 0.6 times 5 is 3. A zero target
  // has no direction and gives zero.
  EXPECT_TRUE(Near(Vector3::Project(Vector3(2, 3, 4), Vector3(0, 5, 0)), Vector3(0, 3, 0)));
  EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3::Zero()), Vector3::Zero());
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::Up()), Vector3(2, 0, 4)));
  EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0)));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3::One(), 2), Vector3::One());
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), Vector3::One(), 2), Vector3(2, 2, 2));
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(2, 5, 3));
  EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0)));
}

TEST(Vector3, SmoothDampConvergesWithoutOvershootAndSurvivesEmptySteps) {
  Vector3 velocity, x;
  const Vector3 target(10, -5, 2);
  float previousDistance = Vector3::Distance(x, target);
  for (int i = 0; i < 150; ++i) {
    // velocity carries over from call to call, so one variable must serve the whole run. 150 steps
    // of 0.02 make 3 seconds, ten times the smooth time.
    x = Vector3::SmoothDamp(x, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
    float d = Vector3::Distance(x, target);
    // A distance that does not grow from step to step rules out overshoot; the small allowance
    // covers rounding near the target.
    ASSERT_LE(d, previousDistance + 1e-5f);
    previousDistance = d;
  }
  EXPECT_TRUE(Near(x, target, 0.02f));
  Vector3 still;
  // A step of zero time must neither divide by it nor disturb the resting velocity.
  EXPECT_EQ(Vector3::SmoothDamp(target, target, still, 0.3f, 10, 0), target);
  EXPECT_EQ(still, Vector3::Zero());
  Vector2 v2;
  Vector2 p = Vector2::SmoothDamp(Vector2(), Vector2(1, 1), v2, 0.1f, 1, 0.02f);
  EXPECT_LE(p.Magnitude(), 1.0f * 0.1f + 1e-4f);  // at most maxSpeed * smoothTime per step
}

TEST(Vector, TextAndConversions) {
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.0, 2.0, 3.0)");
  // Ties go away from zero, 0.25 to 0.3 where rounding to even would give 0.2, and -0.04 loses its
  // sign once it rounds to zero.
  EXPECT_EQ(Vector3(0.25f, -1.25f, -0.04f).ToString(), "(0.3, -1.3, 0.0)");
  EXPECT_EQ(Vector2(1.5f, 100).ToString(), "(1.5, 100.0)");
  EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.0, 2.0, 3.0, 4.0)");
  EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(ToVector3(Vector2(1, 2), 5), Vector3(1, 2, 5));
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  // w is dropped, not divided by.
  EXPECT_EQ(ToVector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1), Vector4(1, 2, 3, 1));
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90);
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).Magnitude(), 2);
  EXPECT_EQ(Vector4::Zero().Normalized(), Vector4::Zero());
}

}  // namespace
}  // namespace td
