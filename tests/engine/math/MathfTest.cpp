// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"

namespace td {
namespace {

// Checks the scalar helpers of Mathf, mostly through tables of inputs and expected results chosen
// at the edges: wraps, ties, equal ends, NaN and values too large for an int. The tests share no
// state. Only the damping functions carry anything from call to call, in a velocity that the
// caller owns and must pass back in.
TEST(Mathf, RepeatAndPingPongWrap) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat wraps into the range from 0 up to length, so -0.5 with length 3 gives 2.5. PingPong has
  // a period of twice the length: 7 with length 3 wraps to 1 and stays 1, while -0.5 wraps to 5.5
  // and comes back as 6 - 5.5 = 0.5.
  const Case cases[] = {
      {0, 2, 0, 0},          {1, 2, 1, 1}, {2, 2, 0, 2},           {3, 2, 1, 1},
      {4, 2, 0, 0},          {5, 2, 1, 1}, {-1, 2, 1, 1},          {-3, 2, 1, 1},
      {2.5f, 2, 0.5f, 1.5f}, {7, 3, 1, 1}, {-0.5f, 3, 2.5f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " " << c.length;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " " << c.length;
  }
  // A tiny negative value must not wrap to exactly `length` (the range is half-open).
  EXPECT_LT(Mathf::Repeat(-1e-8f, 360.0f), 360.0f);
}

TEST(Mathf, AnglesTakeTheShortWay) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  // A half turn could go either way and is given as +180, also after a full extra turn as in 540.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
  // The result is the start plus a share of the signed difference, 350 + 20 * 0.5, and is not
  // wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // t clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // A step that covers the rest returns the target as it was given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 30), -10);
}

TEST(Mathf, InterpolationClampsAndInverseLerpHandlesEqualEnds) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  // Equal ends would divide by zero; the answer is defined as 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // The curve is t * t * (3 - 2 * t): 0.0625 * 2.5 = 0.15625 of the way.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0);
  // Zero counts as positive, so the sign is never 0.
  EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
  EXPECT_FLOAT_EQ(Mathf::Sign(-0.1f), -1);
}

TEST(Mathf, RoundingIsHalfToEvenAndIntConversionsSaturate) {
  struct Case {
    float in, out;
  };
  // Ties go to the even neighbour. The values beside 2.5 and -0.5, and 8388609, where a float has
  // no fraction bits left, catch rounding done by adding 0.5, since that sum is itself rounded.
  const Case cases[] = {{0.5f, 0},
                        {1.5f, 2},
                        {2.5f, 2},
                        {3.5f, 4},
                        {-0.5f, 0},
                        {-1.5f, -2},
                        {-2.5f, -2},
                        {2.4999998f, 2},
                        {2.5000002f, 3},
                        {-0.49999997f, 0},
                        {8388609.0f, 8388609.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  // Converting NaN or an out-of-range float to int is undefined in C++, so these results must be
  // chosen before the cast.
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
}

// The tolerance is relative: 5e-7 at 1 and 0.5 at 1e6 are the same proportion. At zero it all but
// vanishes, so 1e-30 is not approximately 0.
TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, PowersOfTwo) {
  struct Case {
    int value;
    bool isPower;
    int next, closest;
  };
  // Values below 1 give 1. A value midway goes up, as 6 lies between 4 and 8 and gives 8. The
  // largest power an int holds is 1 << 30, so above it even the next power is that one, which is
  // smaller than the input.
  const Case cases[] = {{-5, false, 1, 1},
                        {0, false, 1, 1},
                        {1, true, 1, 1},
                        {2, true, 2, 2},
                        {3, false, 4, 4},
                        {5, false, 8, 4},
                        {6, false, 8, 8},
                        {100, false, 128, 128},
                        {1024, true, 1024, 1024},
                        {(1 << 30) + 1, false, 1 << 30, 1 << 30},
                        {INT_MAX, false, 1 << 30, 1 << 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
  }
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  float velocity = 0, x = 0;
  float previous = 0;
  for (int i = 0; i < 150; ++i) {  // 3 s of 0.02 s steps
    x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
    ASSERT_LE(x, 10.0f);
    // With the check against the target, this shows a steady approach at every step, not just a
    // good end value.
    ASSERT_GE(x, previous);
    previous = x;
  }
  EXPECT_NEAR(x, 10, 0.01f);
  EXPECT_NEAR(velocity, 0, 0.1f);

  // maxSpeed caps the distance covered per second.
  velocity = 0;
  x = 0;
  // 50 steps of 0.02 s make one second, so a maxSpeed of 5 allows a distance of 5, plus a little
  // for rounding.
  for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 1000, velocity, 0.1f, 5, 0.02f);
  EXPECT_LE(x, 5.0f + 1e-3f);

  // An empty step changes nothing (and never produces NaN, even at the target).
  velocity = 0;
  EXPECT_EQ(Mathf::SmoothDamp(3, 3, velocity, 0.3f, Mathf::Infinity, 0), 3);
  EXPECT_EQ(velocity, 0);
  // A moving value shows that an empty step keeps the velocity as well, instead of resetting it.
  velocity = 2;
  EXPECT_EQ(Mathf::SmoothDamp(1, 3, velocity, 0, Mathf::Infinity, 0), 1);
  EXPECT_EQ(velocity, 2);
  // A zero smooth time is floored, so the target is all but reached in one step.
  velocity = 0;
  EXPECT_NEAR(Mathf::SmoothDamp(0, 1, velocity, 0, Mathf::Infinity, 0.02f), 1, 1e-3f);
  EXPECT_FALSE(std::isnan(velocity));

  // The short way from 350 to 10 is 20 forward, and the angle is not wrapped on the way, so it
  // settles at 370.
  float angleVelocity = 0, angle = 350;
  for (int i = 0; i < 200; ++i)
    angle = Mathf::SmoothDampAngle(angle, 10, angleVelocity, 0.2f, Mathf::Infinity, 0.02f);
  EXPECT_NEAR(angle, 370, 0.01f);  // went forward through 360, not back
}

}  // namespace
}  // namespace td
