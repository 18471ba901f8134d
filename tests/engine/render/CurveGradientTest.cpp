// SPDX-License-Identifier: MIT
// Animation curves and colour gradients: evaluation tables and key editing.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

namespace td {
namespace {

// Checks curve and gradient evaluation against tables of hand-computed values, then checks how key
// lists are put in order, limited and stripped of unusable times. The curve and the gradient
// tables each build const objects first and let the rows point at them, so one object serves
// several sample times. The editing test instead carries a single curve through a sequence of
// calls, so each expected index there depends on the edits before it.
TEST(AnimationCurve, EvaluateTable) {
  const AnimationCurve empty;
  const AnimationCurve single{Keyframe(2, 7)};
  // With zero tangents the blend is 3s^2 - 2s^3, which is 0.5 at s = 0.5, so the middle reads 0.2
  // + 0.8 * 0.5 = 0.6.
  const AnimationCurve flat{Keyframe(0, 0.2f), Keyframe(1, 1)};  // zero tangents
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  const AnimationCurve reversedLine = AnimationCurve::Linear(2, 4, 0, 0);
  // Time 1.5 lies a quarter of the way from 1 to 3, so s = 0.25 and the blend is 0.1875 - 0.03125
  // = 0.15625, giving 11.5625.
  const AnimationCurve ease = AnimationCurve::EaseInOut(1, 10, 3, 20);
  const AnimationCurve constant = AnimationCurve::Constant(0, 5, 3);
  // An infinite tangent leaving the left key turns the segment into a step: it reads 1 right up to
  // time 1, where the next key's 5 takes over.
  const AnimationCurve step{Keyframe(0, 1, 0, INFINITY), Keyframe(1, 5)};
  const AnimationCurve three{Keyframe(1, 10), Keyframe(0, 0), Keyframe(2, 0)};  // unsorted
  const AnimationCurve tangents{Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)};

  struct Case {
    const char* what;
    const AnimationCurve* curve;
    float time;
    float expected;
  };
  const Case cases[] = {
      {"empty", &empty, 0.5f, 0},
      {"single key before", &single, -100, 7},
      {"single key after", &single, 100, 7},
      {"flat start", &flat, 0, 0.2f},
      {"flat middle", &flat, 0.5f, 0.6f},
      {"flat quarter", &flat, 0.25f, 0.2f + 0.8f * 0.15625f},  // 3s^2 - 2s^3
      {"clamped before", &flat, -3, 0.2f},
      {"clamped after", &flat, 7, 1},
      {"NaN time", &flat, NAN, 0.2f},
      {"linear", &line, 0.5f, 1},
      {"linear near end", &line, 1.9f, 3.8f},
      {"linear given backwards", &reversedLine, 1.5f, 3},
      {"ease midpoint", &ease, 2, 15},
      {"ease quarter", &ease, 1.5f, 10 + 10 * 0.15625f},
      {"constant", &constant, 2.5f, 3},
      {"step holds the left value", &step, 0.99f, 1},
      {"step reaches the right key", &step, 1, 5},
      {"three keys rise", &three, 0.5f, 5},
      {"three keys peak", &three, 1, 10},
      {"three keys fall", &three, 1.5f, 5},
      // h10 * dt * 2 + h11 * dt * -2 at s = 0.5: 0.125 * 2 + (-0.125) * (-2)
      {"tangents shape the segment", &tangents, 0.5f, 0.5f},
  };
  // The label is printed on failure because the loop gives every row the same source line.
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, KeyEditingKeepsKeysSortedAndDistinct) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  // The result is the index after sorting, so the key at time 0 also gets 0 and pushes the key at
  // time 1 up to index 1.
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(2, 20), 2);
  EXPECT_EQ(curve.AddKey(1, 99), -1);  // time taken
  EXPECT_EQ(curve.AddKey(NAN, 1), -1);
  EXPECT_EQ(curve.AddKey(INFINITY, 1), -1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[1].value, 10);

  // The key leaves time 0 for time 3, so the order becomes 1, 2, 3 and the moved key is reported
  // at its new index.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 2);
  EXPECT_EQ(curve.Keys()[0].time, 1);
  EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 5)), -1);  // onto another key: unchanged
  EXPECT_EQ(curve.MoveKey(7, Keyframe(9, 9)), -1);
  EXPECT_EQ(curve.Length(), 3);
  // Indices -1 and 3 lie outside the three keys and remove nothing; only index 1, the key at time
  // 2, goes.
  curve.RemoveKey(-1);
  curve.RemoveKey(3);
  curve.RemoveKey(1);
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve.Keys()[1].time, 3);

  // Two of the five keys have times that are not finite and one repeats time 5, which leaves the
  // keys at -1 and 5.
  curve.SetKeys({Keyframe(5, 1), Keyframe(NAN, 2), Keyframe(-1, 3), Keyframe(5, 4), Keyframe(-INFINITY, 5)});
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve.Keys()[0].value, 3);
  EXPECT_EQ(curve.Keys()[1].value, 1);  // the first of the two keys at time 5
  // Equal start and end times would make two keys at one time, so a single key remains.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).Length(), 1);
}

TEST(Gradient, DefaultIsOpaqueWhite) {
  Gradient g;
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(g.Evaluate(t), Color::White()) << t;
  ASSERT_EQ(g.ColorKeys().size(), 2u);
  EXPECT_EQ(g.AlphaKeys()[1].time, 1.0f);
}

TEST(Gradient, EvaluateTable) {
  // Colour and alpha have separate key lists. At 0.4 the colour is (0.4 - 0.2) / (0.6 - 0.2) = 0.5
  // of the way to blue, while alpha, keyed from 0 to 1, is 0.4.
  const Gradient blend({{Color::Red(), 0.2f}, {Color::Blue(), 0.6f}}, {{0, 0}, {1, 1}});
  const Gradient fixed({{Color::Red(), 0.2f}, {Color::Blue(), 0.6f}}, {{0.5f, 0.5f}}, GradientMode::FIXED);
  // The empty alpha list reads as fully opaque, hence alpha 1 in both rows that use this gradient.
  const Gradient unsorted({{Color::Blue(), 1}, {Color::Black(), 0}, {Color::Red(), 0.5f}}, {});
  struct Case {
    const char* what;
    const Gradient* gradient;
    float time;
    Color expected;
  };
  const Case cases[] = {
      {"before the first key", &blend, 0.1f, Color(1, 0, 0, 0.1f)},
      {"between", &blend, 0.4f, Color(0.5f, 0, 0.5f, 0.4f)},
      {"on a key", &blend, 0.6f, Color(0, 0, 1, 0.6f)},
      {"after the last key", &blend, 0.9f, Color(0, 0, 1, 0.9f)},
      {"time clamped", &blend, 5, Color(0, 0, 1, 1)},
      {"NaN time", &blend, NAN, Color(1, 0, 0, 0)},
      {"fixed: next key", &fixed, 0.3f, Color(0, 0, 1, 0.5f)},
      {"fixed: on a key", &fixed, 0.2f, Color(1, 0, 0, 0.5f)},
      {"fixed: before", &fixed, 0.0f, Color(1, 0, 0, 0.5f)},
      {"sorted keys", &unsorted, 0.25f, Color(0.5f, 0, 0, 1)},
      {"sorted keys, upper half", &unsorted, 0.75f, Color(0.5f, 0, 0.5f, 1)},
  };
  for (const Case& c : cases) {
    Color got = c.gradient->Evaluate(c.time);
    EXPECT_TRUE(Approximately(got, c.expected, 1e-5f)) << c.what << ": " << got.ToString();
  }
}

TEST(Gradient, KeysAreLimitedAndCleaned) {
  std::vector<GradientColorKey> many;
  // Times and red values both run from 0 to 1 in steps of 1/11. Only i = 0 to 7 are kept, so time
  // 1 reads the last kept red, 7/11.
  for (int i = 0; i < 12; ++i) many.push_back({Color(float(i) / 11, 0, 0, 1), float(i) / 11});
  // The NaN and the negative alpha time both become 0, and the two keys stay in the order given.
  Gradient g(many, {{0.5f, NAN}, {0.25f, -3}});
  ASSERT_EQ(g.ColorKeys().size(), size_t(Gradient::MAX_KEYS));  // the first eight given
  EXPECT_NEAR(g.Evaluate(1).r, 7.0f / 11, 1e-6f);
  EXPECT_EQ(g.AlphaKeys()[0].time, 0.0f);
  EXPECT_EQ(g.AlphaKeys()[1].time, 0.0f);
  EXPECT_EQ(g.Evaluate(0.5f).a, 0.25f);  // both keys at 0; the later one holds to the end
}

}  // namespace
}  // namespace td
