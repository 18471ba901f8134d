// SPDX-License-Identifier: MIT
// Texture2D pixel access, sampling and formats; render textures and targets; sprites.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace td {
namespace {

// Pixel (x, y) of a 3 x 2 texture is Color32(x, y, 0, 255): reads tell which pixel answered.
Texture2D IndexTexture(TextureWrapMode wrap) {
  // Width and height differ, so swapping the axes would change the answers.
  Texture2D t(3, 2);
  t.wrapMode = wrap;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) t.SetPixel32(x, y, Color32(uint8_t(x), uint8_t(y), 0, 255));
  return t;
}

TEST(Texture2D, OutOfRangeReadsFollowTheWrapMode) {
  struct Case {
    TextureWrapMode mode;
    int x, y, expectX, expectY;
  };
  // REPEAT takes the remainder made non-negative: with width 3, -7 becomes 2. MIRROR runs 0 1 2 2
  // 1 0 and starts over, so 3 reads 2 and 4 reads 1. MIRROR_ONCE reflects about the zero edge once
  // and then clamps, so -1 reads 0, -3 reads 2 and anything further out stays at 2. The INT_MIN
  // rows matter because negating that value overflows an int.
  const Case cases[] = {
      {TextureWrapMode::REPEAT, -1, 0, 2, 0},      {TextureWrapMode::REPEAT, 3, 2, 0, 0},
      {TextureWrapMode::REPEAT, -7, -3, 2, 1},     {TextureWrapMode::CLAMP, -5, 9, 0, 1},
      {TextureWrapMode::CLAMP, 99, -1, 2, 0},      {TextureWrapMode::MIRROR, 3, 0, 2, 0},
      {TextureWrapMode::MIRROR, -1, 0, 0, 0},      {TextureWrapMode::MIRROR, 4, 3, 1, 0},
      {TextureWrapMode::MIRROR_ONCE, -1, 0, 0, 0}, {TextureWrapMode::MIRROR_ONCE, -3, -2, 2, 1},
      {TextureWrapMode::MIRROR_ONCE, 7, 5, 2, 1},  {TextureWrapMode::REPEAT, INT_MIN, INT_MAX, 1, 1},
      {TextureWrapMode::MIRROR, INT_MIN, INT_MAX, 1, 0}, {TextureWrapMode::MIRROR_ONCE, INT_MIN, 0, 2, 0},
  };
  for (const Case& c : cases) {
    Texture2D t = IndexTexture(c.mode);
    EXPECT_EQ(t.GetPixel32(c.x, c.y), Color32(uint8_t(c.expectX), uint8_t(c.expectY), 0, 255))
        << "mode " << int(c.mode) << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST(Texture2D, WritesOutsideAreIgnoredAndArraysRunBottomRowFirst) {
  Texture2D t = IndexTexture(TextureWrapMode::REPEAT);
  const auto before = t.GetPixels32();
  // Writes do not follow the wrap mode: under REPEAT a wrapped write at x = -1 would have changed
  // pixel 2.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}}) t.SetPixel(x, y, Color::White());
  EXPECT_EQ(t.GetPixels32(), before);
  EXPECT_EQ(before[1 * 3 + 2], Color32(2, 1, 0, 255));  // index y * width + x

  // The texture has 6 pixels; arrays of 5 and 7 are both refused whole, with no partial copy.
  EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
  EXPECT_FALSE(t.SetPixels(std::vector<Color>(7)));
  EXPECT_EQ(t.GetPixels32(), before);
  ASSERT_TRUE(t.SetPixels(std::vector<Color>(6, Color(2.0f, 0.5f, -1.0f, 1.0f))));
  // 2.0 clamps to 255, 0.5 gives 127.5 and rounds up to 128, and -1.0 clamps to 0.
  EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 128, 0, 255));  // clamped and rounded
}

TEST(Texture2D, FormatDecidesWhichChannelsAreKept) {
  struct Case {
    TextureFormat format;
    Color32 initial, afterWrite;
  };
  const Color32 written(10, 20, 30, 40);
  // A channel the format does not keep reads as 255 both before and after a write: alpha for
  // RGB24, the three colours for ALPHA8.
  const Case cases[] = {
      {TextureFormat::RGBA32, {0, 0, 0, 0}, written},
      {TextureFormat::ARGB32, {0, 0, 0, 0}, written},
      {TextureFormat::RGB24, {0, 0, 0, 255}, {10, 20, 30, 255}},
      {TextureFormat::ALPHA8, {255, 255, 255, 0}, {255, 255, 255, 40}},
  };
  for (const Case& c : cases) {
    Texture2D t(2, 2, c.format);
    EXPECT_EQ(t.GetPixel32(1, 1), c.initial) << int(c.format);
    t.SetPixel32(1, 1, written);
    EXPECT_EQ(t.GetPixel32(1, 1), c.afterWrite) << int(c.format);
    // The array setter must drop the same channels as the single-pixel setter.
    ASSERT_TRUE(t.SetPixels32(std::vector<Color32>(4, written)));
    EXPECT_EQ(t.GetPixel32(0, 0), c.afterWrite) << int(c.format);
  }
}

TEST(Texture2D, BilinearSamplesBetweenPixelCentres) {
  Texture2D t(2, 1);
  t.SetPixel(0, 0, Color::Black());
  t.SetPixel(1, 0, Color::White());
  struct Case {
    TextureWrapMode mode;
    float u;
    float expectRed;
  };
  // The sample position is u * width - 0.5, so with width 2 the centres lie at u 0.25 and 0.75.
  // REPEAT at u = 0 gives -0.5, halfway between the white pixel wrapped from the far end and the
  // black one, hence 0.5. The NaN and infinite rows expect the same red as u = 0 in their mode.
  const Case cases[] = {
      {TextureWrapMode::CLAMP, 0.25f, 0.0f},  // centre of pixel 0
      {TextureWrapMode::CLAMP, 0.5f, 0.5f},   {TextureWrapMode::CLAMP, 0.75f, 1.0f},
      {TextureWrapMode::CLAMP, 0.0f, 0.0f},   {TextureWrapMode::CLAMP, -3.0f, 0.0f},
      {TextureWrapMode::REPEAT, 0.0f, 0.5f},  // halfway between the last pixel and the first
      {TextureWrapMode::REPEAT, 1.5f, 0.5f},  {TextureWrapMode::CLAMP, NAN, 0.0f},
      {TextureWrapMode::REPEAT, INFINITY, 0.5f},
  };
  for (const Case& c : cases) {
    t.wrapMode = c.mode;
    // The texture is one row high, so v = 0.5 falls on the row's centre and only u affects the
    // result.
    Color got = t.GetPixelBilinear(c.u, 0.5f);
    EXPECT_NEAR(got.r, c.expectRed, 1e-5f) << "mode " << int(c.mode) << " u " << c.u;
    EXPECT_FLOAT_EQ(got.a, 1.0f);
  }
  // Converting a float this large to int is undefined behaviour in C++, so the range must be
  // reduced first. The exact colour is left open; a NaN result would fail both comparisons below.
  for (float huge : {1e30f, -1e30f}) {
    for (auto mode : {TextureWrapMode::REPEAT, TextureWrapMode::CLAMP, TextureWrapMode::MIRROR,
                      TextureWrapMode::MIRROR_ONCE}) {
      t.wrapMode = mode;
      Color got = t.GetPixelBilinear(huge, huge);
      EXPECT_TRUE(got.r >= 0 && got.r <= 1) << huge;
    }
  }
  // A texture without pixels has nothing to sample and answers with the clear colour.
  EXPECT_EQ(Texture2D(0, 0).GetPixelBilinear(0.5f, 0.5f), Color::Clear());
}

TEST(Texture2D, ReinitializeMipmapsAndApply) {
  Texture2D t = IndexTexture(TextureWrapMode::CLAMP);
  ASSERT_TRUE(t.Reinitialize(256, 64));
  EXPECT_EQ(t.Width(), 256);
  // This pixel held (2, 1, 0, 255) before; resizing discards the old contents.
  EXPECT_EQ(t.GetPixel32(2, 1), Color32(0, 0, 0, 0));
  // The longer side sets the count: 256 halves down to 1 in 8 steps, which makes 9 levels.
  EXPECT_EQ(t.MipmapCount(), 9);
  // A negative size is refused and the previous size stays.
  EXPECT_FALSE(t.Reinitialize(-1, 4));
  EXPECT_EQ(t.Width(), 256);
  ASSERT_TRUE(t.Reinitialize(5, 5, TextureFormat::RGB24, false));
  EXPECT_EQ(t.MipmapCount(), 1);
  EXPECT_EQ(t.Format(), TextureFormat::RGB24);

  // Pixel writes and Reinitialize do not count as an Apply. Afterwards the mipmap flag reflects
  // the latest call, which passed false.
  EXPECT_EQ(t.ApplyCount(), 0);
  t.Apply();
  t.Apply(false);
  EXPECT_EQ(t.ApplyCount(), 2);
  EXPECT_FALSE(t.LastApplyUpdatedMipmaps());
}

TEST(RenderTexture, ReadPixelsCopiesTheOverlapOnly) {
  auto rt = std::make_shared<RenderTexture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) rt->SetPixel32(x, y, Color32(uint8_t(10 + x), uint8_t(20 + y), 1, 128));
  Texture2D dest(3, 3, TextureFormat::RGB24);
  const Color32 untouched(0, 0, 0, 255);

  RenderTargets targets;
  // With no active target the read fails. That differs from a read whose overlap is empty, which
  // still returns true, as the last check of this test shows.
  EXPECT_FALSE(dest.ReadPixels(Rect(0, 0, 4, 4), 0, 0, targets));  // the screen: nothing to read
  targets.SetActive(rt);
  // Source 2..5 is clipped at the render texture's edge (2..3), destination 1..2 fits.
  ASSERT_TRUE(dest.ReadPixels(Rect(2.7f, 2.2f, 4, 4), 1, 1, targets));
  // The corner 2.7, 2.2 is cut down to pixel (2, 2), whose colour is 10 + 2 and 20 + 2, and it
  // lands at destination (1, 1).
  EXPECT_EQ(dest.GetPixel32(1, 1), Color32(12, 22, 1, 255));  // RGB24 drops the alpha
  EXPECT_EQ(dest.GetPixel32(2, 2), Color32(13, 23, 1, 255));
  EXPECT_EQ(dest.GetPixel32(0, 0), untouched);
  EXPECT_EQ(dest.GetPixel32(0, 2), untouched);

  // Negative corners and destinations off the texture skip the parts outside.
  Texture2D second(2, 2);
  ASSERT_TRUE(second.ReadPixels(Rect(-1, -1, 2, 2), -1, 0, *rt));
  // Source pixel (0, 0) lies one step right and up from the rect's corner at (-1, -1). The same
  // step from destination (-1, 0) gives (0, 1), the one pixel that is inside on both sides.
  EXPECT_EQ(second.GetPixel32(0, 1), Color32(10, 20, 1, 128));
  EXPECT_EQ(second.GetPixel32(0, 0), Color32(0, 0, 0, 0));
  EXPECT_TRUE(second.ReadPixels(Rect(0, 0, NAN, 1e30f), 100, 100, *rt));
}

TEST(RenderTexture, SizeDepthAndBounds) {
  // The requested depth is lowered to the nearest of 0, 16, 24 and 32: 15 gives 0, 23 gives 16 and
  // 99 gives 32.
  for (auto [asked, kept] : {std::pair{-4, 0}, {0, 0}, {15, 0}, {16, 16}, {23, 16}, {24, 24}, {99, 32}}) {
    EXPECT_EQ(RenderTexture(1, 1, asked).Depth(), kept) << asked;
  }
  RenderTexture rt(2, 2);
  rt.Clear(Color32(1, 2, 3, 4));
  // Unlike a Texture2D, reads outside do not wrap or clamp but give transparent black; writes
  // outside are ignored.
  rt.SetPixel32(5, 5, Color32(9, 9, 9, 9));
  EXPECT_EQ(rt.GetPixel32(1, 1), Color32(1, 2, 3, 4));
  EXPECT_EQ(rt.GetPixel32(-1, 0), Color32(0, 0, 0, 0));
}

TEST(Sprite, CreateChecksItsArguments) {
  auto texture = std::make_shared<Texture2D>(64, 32);
  texture->name = "icon";
  auto sprite = Sprite::Create(texture, Rect(16, 0, 48, 32), Vector2(0.25f, 1), 16);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "icon");
  // The pivot is a fraction of the sprite's rect and is measured from the rect's corner: 0.25 * 48
  // = 12, without the rect's own x of 16. The world width is 48 pixels / 16 per unit = 3.
  EXPECT_EQ(sprite->PivotPixels().x, 12.0f);
  EXPECT_EQ(sprite->PivotPixels().y, 32.0f);
  EXPECT_EQ(sprite->WorldSize().x, 3.0f);

  auto whole = Sprite::FromTexture(texture);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->GetRect(), Rect(0, 0, 64, 32));
  EXPECT_EQ(whole->GetPivot().x, 0.5f);
  EXPECT_EQ(whole->PixelsPerUnit(), Sprite::DEFAULT_PIXELS_PER_UNIT);

  struct Bad {
    const char* what;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot;
    float ppu;
  };
  // Each row breaks one rule and keeps the other arguments valid, so a failure points to its
  // check. The right edge case is over by one pixel: 32 + 33 = 65 against a width of 64. NaN
  // compares false with everything, so it passes a test that only rejects values found to be out
  // of range.
  const Bad bad[] = {
      {"no texture", nullptr, Rect(0, 0, 1, 1), {}, 100},
      {"past the right edge", texture, Rect(32, 0, 33, 32), {}, 100},
      {"below the bottom", texture, Rect(0, -1, 4, 4), {}, 100},
      {"negative size", texture, Rect(4, 4, -2, 2), {}, 100},
      {"zero pixels per unit", texture, Rect(0, 0, 4, 4), {}, 0},
      {"NaN rect", texture, Rect(NAN, 0, 4, 4), {}, 100},
      {"infinite pivot", texture, Rect(0, 0, 4, 4), {INFINITY, 0}, 100},
  };
  for (const Bad& b : bad) EXPECT_FALSE(Sprite::Create(b.texture, b.rect, b.pivot, b.ppu)) << b.what;
}

}  // namespace
}  // namespace td
