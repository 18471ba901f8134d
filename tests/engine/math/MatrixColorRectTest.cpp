// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "tests/support/MathMatchers.h"

namespace td {
namespace {

using test::Near;

// Compares a matrix built by TRS with the same transform worked out by hand, then with the product
// of its three parts, and last with its own inverse.
TEST(Matrix4x4, TrsTransformsAndInvertsBack) {
  Vector3 position(1, -2, 3), scale(2, 0.5f, 4);
  Quaternion rotation = Quaternion::Euler(20, 40, 60);
  Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  Vector3 p(0.3f, 1.7f, -2.2f);
  // Worked without a matrix, in the order TRS must follow: scale, then rotate, then move.
  Vector3 expected = rotation * Vector3::Scale(p, scale) + position;
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
  EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
  // A vector is a direction and takes no translation, so the position is left out here.
  EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale)));
  EXPECT_EQ(m.GetPosition(), position);
  // The rightmost matrix applies first, which puts the scale before the rotation and the move.
  EXPECT_TRUE(Approximately(
      m, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale)));
  Matrix4x4 inverse = m.Inverse();
  EXPECT_TRUE(Approximately(m * inverse, Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(Approximately(inverse * m, Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(expected), p));
  // Rotation and translation leave the volume alone, so only the scales count: 2 * 0.5 * 4 = 4.
  EXPECT_NEAR(m.Determinant(), 2 * 0.5f * 4, 1e-4f);
  EXPECT_EQ(m.Transpose().Transpose(), m);
  EXPECT_EQ(m.Transpose()(0, 3), m(3, 0));
  // Row 1 of column 3 is stored at 3 * 4 + 1 = 13.
  EXPECT_EQ(m(1, 3), m.m[13]);  // column-major storage
}

TEST(Matrix4x4, GeneralInverseAndSingularMatrices) {
  // A projection's last row is not 0, 0, 0, 1, so an inverse that only handles rotation, scale and
  // translation would fail here.
  Matrix4x4 projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
  EXPECT_TRUE(Approximately(projection * projection.Inverse(), Matrix4x4::Identity(), 1e-4f));
  Matrix4x4 general;
  const float values[16] = {2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 4, 0, 2, 1};
  for (int i = 0; i < 16; ++i) general.m[i] = values[i];
  EXPECT_TRUE(Approximately(general * general.Inverse(), Matrix4x4::Identity(), 1e-5f));

  // A y scale of 0 flattens the space, and no inverse can bring the lost axis back. TryInverse
  // reports that by its result, Inverse by returning the zero matrix.
  Matrix4x4 flat = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Identity(), Vector3(1, 0, 1));
  Matrix4x4 out = Matrix4x4::Identity();
  EXPECT_FALSE(Matrix4x4::TryInverse(flat, out));
  EXPECT_EQ(out, Matrix4x4::Identity());  // untouched
  EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
  EXPECT_EQ(flat.Determinant(), 0);
  EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
}

// The view looks along negative z, and depth runs from -1 at the near plane to 1 at the far plane.
TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1)));
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -100)), Vector3(0, 0, 1)));
  // With a 90 degree field of view the half height at distance 1 is tan(45°) = 1, and an aspect of
  // 2 makes the half width 2, so this is the top right corner.
  EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1)));
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
  // The right, bottom, near corner of the box; the next point is the opposite one.
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, -2, -0.5f)), Vector3(1, -1, -1)));
  EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, 2, -10)), Vector3(-1, 1, 1)));
  EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
}

TEST(Color32, LerpTruncatesTowardZero) {
  struct Case {
    Color32 a, b;
    float t;
    Color32 expected;
  };
  // The interpolated value is cut, not the step: from 100 to 0 at 0.333 gives 66.7 and so 66,
  // where cutting the step of 33.3 to 33 would give 67. A t outside 0 to 1 is clamped, and NaN
  // gives the first colour.
  const Case cases[] = {
      {{0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f, {127, 127, 127, 127}},
      {{10, 10, 10, 10}, {20, 20, 20, 20}, 0.99f, {19, 19, 19, 19}},
      {{200, 100, 0, 255}, {100, 0, 100, 0}, 0.5f, {150, 50, 50, 127}},
      {{100, 100, 100, 100}, {0, 0, 0, 0}, 0.333f, {66, 66, 66, 66}},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, 2.0f, {5, 6, 7, 8}},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, -1.0f, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, std::nanf(""), {1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Color32::Lerp(c.a, c.b, c.t), c.expected) << c.t;
  // Unclamped may run past either end; channels still stay within a byte.
  EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {200, 200, 200, 200}, 2.0f),
            Color32(255, 255, 255, 255));
  // -200 has to be clamped before it is stored, as a byte would wrap it to 56.
  EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {200, 200, 200, 200}, -1.0f), Color32(0, 0, 0, 0));
}

TEST(Color, ByteConversionsRoundAndClamp) {
  // Conversion rounds, unlike Color32::Lerp: 0.5 * 255 = 127.5 becomes 128. Channels outside 0 to
  // 1 are clamped.
  EXPECT_EQ(Color32::FromColor(Color(0.5f, 1.5f, -0.2f, 1)), Color32(128, 255, 0, 255));
  // A NaN channel becomes 0.
  EXPECT_EQ(ToColor32(Color(std::nanf(""), 0.2f, 0.8f, 0)), Color32(0, 51, 204, 0));
  EXPECT_EQ(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1));
  EXPECT_TRUE(Approximately(ToColor(Color32(128, 64, 32, 0)),
                            Color(128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 0)));
  // Every byte must survive the trip through float. Cutting instead of rounding could lose one
  // whenever v / 255 * 255 lands just below v.
  for (int v = 0; v < 256; ++v) {
    Color32 c(static_cast<uint8_t>(v), 0, 0, 0);
    EXPECT_EQ(Color32::FromColor(c.ToColor()), c) << v;
  }
}

TEST(Color, ArithmeticLerpAndHsv) {
  // Arithmetic takes alpha along and does not clamp, hence 1 + 1 = 2.
  EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
  EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 0), Color(0.5f, 0.25f, 1, 0));
  EXPECT_EQ(2.0f * Color::Gray(), Color(1, 1, 1, 2));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
  EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color(0.5f, 0.5f, 0.5f, 1), 2), Color(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(Color::White().grayscale(), 1);
  EXPECT_FLOAT_EQ(Color::Red().grayscale(), 0.299f);
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of the full circle, so magenta at 300 degrees is 5/6. Saturation is the
  // spread over the largest channel: (0.5 - 0.25) / 0.5 = 0.5. Greys and black have no hue, and
  // both values are defined as 0.
  const Case cases[] = {
      {Color::Red(), 0, 1, 1},
      {Color::Green(), 1 / 3.0f, 1, 1},
      {Color::Blue(), 2 / 3.0f, 1, 1},
      {Color::Magenta(), 5 / 6.0f, 1, 1},
      {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
      {Color(0.2f, 0.2f, 0.2f), 0, 0, 0.2f},
      {Color::Black(), 0, 0, 0},
  };
  for (const Case& c : cases) {
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    // HSV carries no alpha, so the colour comes back with alpha 1.
    EXPECT_TRUE(Approximately(Color::HSVToRGB(h, s, v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1)))
        << c.rgb.ToString();
  }
  EXPECT_TRUE(Approximately(Color::HSVToRGB(1.0f, 1, 1), Color::Red()));  // hue wraps
  // The last argument false limits the result to 1; a value of 2 would otherwise give a colour
  // brighter than white.
  EXPECT_TRUE(Approximately(Color::HSVToRGB(0, 0, 2, false), Color::White()));
  EXPECT_EQ(Color(0.5f, 0, 1, 1).ToString(), "RGBA(0.500, 0.000, 1.000, 1.000)");
}

TEST(Rect, EdgesContainmentAndOverlap) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.XMax(), 40);
  EXPECT_EQ(r.YMax(), 60);
  EXPECT_EQ(r.Center(), Vector2(25, 40));
  EXPECT_EQ(r.Size(), Vector2(30, 40));
  EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The low edges belong to the rectangle and the high edges do not, so rectangles side by side
  // never both contain a point on their common edge.
  const Case cases[] = {{{10, 20}, true},  {{39.999f, 59.999f}, true}, {{40, 30}, false},
                        {{20, 60}, false}, {{9.999f, 30}, false},      {{25, 40}, true}};
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();
  // The corners overlap by one unit each way, from 39 to 40 and from 59 to 60.
  EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));  // touching edge
  EXPECT_FALSE(r.Overlaps(Rect(0, 0, 5, 5)));
  Rect moved = r;
  // Moving the low edge keeps the high edge in place, so the width grows from 30 to 40.
  moved.SetXMin(0);
  EXPECT_EQ(moved.XMax(), 40);
  EXPECT_EQ(moved.width, 40);
  EXPECT_EQ(r.ToString(), "(x:10.00, y:20.00, width:30.00, height:40.00)");
}

}  // namespace
}  // namespace td
