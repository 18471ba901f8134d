// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "tests/support/MathMatchers.h"

namespace td {
namespace {

using test::Near;
using test::SameRotation;

// Fixes the rotation convention first and then builds on it: the opening test pins down Euler by
// turning axis vectors, and later tests use Euler to state what LookRotation, Slerp, Lerp and
// RotateTowards should give. If the opening test fails, failures further down may only repeat it.
// Results are compared as turned vectors or through SameRotation where the components are not the
// point.
TEST(Quaternion, EulerRotatesTheAxesAsTheConventionSays) {
  struct Case {
    Vector3 euler, input, expected;
  };
  // Take {90, 90, 0} on up: the x turn brings up to forward, then the y turn brings forward to
  // right. With y first, up would stay put and end at forward, so this row catches a swapped
  // order.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
      {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
      {{0, 180, 0}, Vector3::Right(), Vector3::Left()},
      // z is applied first, then x, then y.
      {{90, 90, 0}, Vector3::Up(), Vector3::Right()},
      {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
      {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << c.euler.ToString();
  // A product acts on a vector from the right, so the z turn stands last. The three angles differ,
  // so mixing up two axes changes the result.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                        Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 40, 50), composed));
  EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::Identity());
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // Pitch stays within 90 degrees of level once whole turns are removed, because beyond that other
  // angles come back. Negative angles gain a turn, -45 to 315, and 720.5 loses two, leaving 0.5.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},       {{45, -45, 170}, {45, 315, 170}},
      {{80, 270, 359}, {80, 270, 359}}, {{0, 0, 0}, {0, 0, 0}},
      {{-89, 10, -20}, {271, 10, 340}}, {{370, 0, 0}, {10, 0, 0}},
      {{0, 720.5f, 0}, {0, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    EXPECT_TRUE(Near(e, c.out, 1e-3f)) << c.in.ToString();
    // Near would let -0.0005 pass for 0; the range check does not.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
  EXPECT_FLOAT_EQ(Quaternion::Euler(-10, 0, 0).EulerAngles().x, 350);
  // Beyond 90 degrees of pitch the same rotation is read back with other angles.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(Quaternion::Euler(120, 30, 40).EulerAngles()),
                           Quaternion::Euler(120, 30, 40)));
  // At the x = 90 singularity z folds into y but the rotation is the same.
  for (float x : {90.0f, -90.0f}) {
    // With x at 90, the y and z turns share one axis and just their difference counts: (90, 30,
    // 20) is the same rotation as (90, 10, 0). At -90 it is their sum, giving y = 50.
    Quaternion q = Quaternion::Euler(x, 30, 20);
    Vector3 e = q.EulerAngles();
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f)) << e.ToString();
  }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
  struct Case {
    Vector3 forward, up;
    Vector3 euler;  // expected
  };
  // Row five looks along z with right as its up. A z turn of 270 equals -90, which takes up to
  // right; the length 5 of forward plays no part.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Up(), {0, 0, 0}},
      {Vector3::Right(), Vector3::Up(), {0, 90, 0}},
      {Vector3::Back(), Vector3::Up(), {0, 180, 0}},
      {Vector3::Down(), Vector3::Forward(), {90, 0, 0}},
      {Vector3(0, 0, 5), Vector3::Right(), {0, 0, 270}},
      {Vector3(1, 0, 1), Vector3::Up(), {0, 45, 0}},
      {Vector3::Zero(), Vector3::Up(), {0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.euler)))
        << c.forward.ToString() << " up " << c.up.ToString();
  // Up parallel to forward still yields a rotation that looks the right way.
  Quaternion q = Quaternion::LookRotation(Vector3::Up());
  EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Up()));
  // General case: forward is exact, up is as close as possible.
  Vector3 f(3, 2, -1), u(0.2f, 1, 0.3f);
  Quaternion r = Quaternion::LookRotation(f, u);
  EXPECT_TRUE(Near(r * Vector3::Forward(), f.Normalized()));
  Vector3 up = r * Vector3::Up();
  // Either direction at right angles to f would pass the first check; the second picks the one
  // that leans towards u.
  EXPECT_NEAR(Vector3::Dot(up, f), 0, 1e-4f);
  EXPECT_GT(Vector3::Dot(up, u), 0);
}

TEST(Quaternion, FromToInverseAndAngle) {
  const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3::Right()},
                              {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
                              {Vector3::Up(), Vector3::Down()},
                              {Vector3::Right(), Vector3::Left()},
                              {Vector3(1, 1, 0), Vector3(2, 2, 0)}};
  // Opposite vectors have a zero cross product, so the axis must come from elsewhere. Any
  // perpendicular one will do, which is why the image of p[0] is compared and not the quaternion.
  for (const auto& p : pairs)
    EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized()))
        << p[0].ToString() << " -> " << p[1].ToString();
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());

  Quaternion q = Quaternion::Euler(10, 70, -30);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
  EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::Identity());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20,
              1e-3f);
  EXPECT_EQ(Quaternion::Angle(q, q), 0);

  float angle;
  Vector3 axis;
  Quaternion::AngleAxis(75, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 75, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::Up()));
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, InterpolationTakesTheShortWayAndClamps) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // -b is the same rotation; the blend must not go the long way round.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // The third argument is the largest step in degrees: 30 of the 90 are covered, while 120 would
  // pass b and ends on it.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 120), b));
  // At a hundredth of a degree the slerp formula divides by a sine close to zero; a NaN or a lost
  // unit length would show in the magnitude.
  EXPECT_NEAR(
      (Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f) * Vector3::Forward()).Magnitude(),
      1, 1e-5f);
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
  EXPECT_FLOAT_EQ(Quaternion(0, 3, 0, 4).Normalized().w, 0.8f);
}

}  // namespace
}  // namespace td
