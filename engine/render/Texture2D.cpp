// SPDX-License-Identifier: MIT
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"

namespace td {

namespace {

// Floors a sampling coordinate and brings it into a range that keeps its wrapped pixel
// index, so that huge values convert to an integer safely.
int64_t ReducedFloor(double x, int size, TextureWrapMode mode) {
  double f = std::floor(x);
  const double n = size;
  switch (mode) {
    case TextureWrapMode::REPEAT:
      // Takes off whole tiles while still in double: with size 4, -1 becomes 3 and 9 becomes 1.
      f -= n * std::floor(f / n);
      break;
    case TextureWrapMode::MIRROR:
      // The mirrored pattern repeats every two tiles, so only multiples of 2n may go; taking off a
      // single n would flip the result.
      f -= 2 * n * std::floor(f / (2 * n));
      break;
    case TextureWrapMode::CLAMP:
    case TextureWrapMode::MIRROR_ONCE:
      break;
  }
  // Clamping and mirroring once stay the same beyond one texture size either side.
  return static_cast<int64_t>(std::clamp(f, -2 * n - 2, 2 * n + 2));
}

// a and b are neighbours on one row, c and d on the next; tx blends within each row, then ty
// between the two.
Color Lerp4(Color a, Color b, Color c, Color d, float tx, float ty) {
  return Color::LerpUnclamped(Color::LerpUnclamped(a, b, tx), Color::LerpUnclamped(c, d, tx), ty);
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : format_(format), mipChain_(mipChain), linear_(linear) {
  // Negative sizes become 0 and oversized ones the limit, so the texture can be smaller than asked
  // for.
  ImageSize size = ClampToLimit(width, height);
  Allocate(size.width, size.height);
}

void Texture2D::Allocate(int width, int height) {
  width_ = width;
  height_ = height;
  // Filling through Filter makes the pixels fit the format from the start: RGB24 begins opaque
  // black, ALPHA8 transparent white. format_ must therefore be set before this call.
  pixels_.assign(size_t(width) * size_t(height), Filter(Color32(0, 0, 0, 0)));
}

int Texture2D::MipmapCount() const {
  if (!mipChain_) return 1;
  int largest = std::max(width_, height_);
  int count = 1;
  // Halves the longer side down to 1: 256 x 64 gives 9 levels. An empty texture counts as one
  // level.
  while (largest > 1) {
    largest >>= 1;
    ++count;
  }
  return count;
}

// Applied when pixels are written, so that reads can return stored values without looking at the
// format.
Color32 Texture2D::Filter(Color32 c) const {
  switch (format_) {
    case TextureFormat::RGB24:
      c.a = 255;
      break;
    case TextureFormat::ALPHA8:
      c.r = c.g = c.b = 255;
      break;
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
      break;
  }
  return c;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // WrapIndex needs a size above 0; REPEAT would otherwise divide by zero.
  if (pixels_.empty()) return Color32(0, 0, 0, 0);
  int px = WrapIndex(x, width_, wrapMode);
  int py = WrapIndex(y, height_, wrapMode);
  return pixels_[size_t(py) * size_t(width_) + size_t(px)];
}

Color Texture2D::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Color::Clear();
  return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  // Writes do not wrap as reads do: a pixel outside the texture is dropped.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = Filter(color);
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::FromColor(color)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (pixels_.empty()) return Color::Clear();
  // A NaN or infinity would survive into the integer cast in ReducedFloor, where the result is
  // undefined.
  if (!std::isfinite(u)) u = 0;
  if (!std::isfinite(v)) v = 0;
  // Pixel centres lie at half positions, hence the 0.5. On a width of 4, u = 0.5 gives x = 1.5, an
  // even mix of pixels 1 and 2; u = 0 gives -0.5, which mixes pixel 0 with pixel -1 as wrapMode
  // answers it.
  const double x = double(u) * width_ - 0.5;
  const double y = double(v) * height_ - 0.5;
  const float tx = static_cast<float>(x - std::floor(x));
  const float ty = static_cast<float>(y - std::floor(y));
  const int64_t x0 = ReducedFloor(x, width_, wrapMode);
  const int64_t y0 = ReducedFloor(y, height_, wrapMode);
  auto at = [&](int64_t px, int64_t py) {
    int ix = WrapIndex(px, width_, wrapMode);
    int iy = WrapIndex(py, height_, wrapMode);
    return pixels_[size_t(iy) * size_t(width_) + size_t(ix)].ToColor();
  };
  return Lerp4(at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixels_.size());
  for (Color32 c : pixels_) out.push_back(c.ToColor());
  return out;
}

std::vector<Color32> Texture2D::GetPixels32() const { return pixels_; }

bool Texture2D::SetPixels(std::span<const Color> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Filter(Color32::FromColor(pixels[i]));
  return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Filter(pixels[i]);
  return true;
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_, mipChain_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  // Refuses a bad size where the constructor clamps it, and does so before any change, so the old
  // pixels and format stay. On success the old content is lost.
  if (!IsSizeAllowed(width, height)) return false;
  format_ = format;
  mipChain_ = mipChain;
  Allocate(width, height);
  return true;
}

void Texture2D::Apply(bool updateMipmaps) {
  // Setters write straight to pixels_, so no pixel changes here; the call is only recorded.
  ++applyCount_;
  lastApplyUpdatedMipmaps_ = updateMipmaps;
}

std::vector<uint8_t> Texture2D::EncodeToPNG(const PngEncodeOptions& options) const {
  return EncodePng(width_, height_, pixels_, options);
}

ImageLoadResult Texture2D::TryLoadImage(std::span<const uint8_t> data) {
  ImageSize limit = GetMaxImageSize();
  PngDecodeResult decoded = DecodePng(data, limit.width, limit.height);
  // Decoding went into a separate result, so a failure leaves this texture as it was.
  if (!decoded.ok) return {false, std::move(decoded.error)};
  // The decoded pixels are stored without Filter, so the format must be one that keeps all four
  // channels; RGB24 and ALPHA8 become RGBA32.
  if (format_ != TextureFormat::ARGB32) format_ = TextureFormat::RGBA32;
  width_ = decoded.image.width;
  height_ = decoded.image.height;
  pixels_ = std::move(decoded.image.pixels);
  return {true, {}};
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, Log& log) {
  ImageLoadResult result = TryLoadImage(data);
  if (!result) log.Error("Texture2D.LoadImage '" + name + "': " + result.error);
  return result.ok;
}

bool Texture2D::ReadPixels(Rect source, int destX, int destY, const RenderTexture& from) {
  auto toInt = [](float f, bool floor) -> int64_t {
    if (std::isnan(f)) return 0;
    double d = floor ? std::floor(double(f)) : std::trunc(double(f));
    // The clamp keeps the cast defined and the sums below far from 64-bit overflow. Corners are
    // floored and sizes truncated: x = -0.5 becomes -1, width 2.9 becomes 2.
    return static_cast<int64_t>(std::clamp(d, -4.0e9, 4.0e9));
  };
  int64_t sx = toInt(source.x, true);
  int64_t sy = toInt(source.y, true);
  int64_t w = toInt(source.width, false);
  int64_t h = toInt(source.height, false);
  if (w <= 0 || h <= 0) return true;
  // Column and row offsets (relative to the source corner) that are inside both textures.
  const int64_t c0 = std::max({int64_t{0}, -sx, -int64_t{destX}});
  // With sx = -2, w = 10, destX = 3 and both textures 8 wide, c0 is 2 and c1 is min(10, 10, 5) =
  // 5, so source columns 0..2 land in columns 5..7. Without overlap c1 <= c0 and nothing is
  // copied.
  const int64_t c1 = std::min({w, int64_t{from.Width()} - sx, int64_t{width_} - destX});
  const int64_t r0 = std::max({int64_t{0}, -sy, -int64_t{destY}});
  const int64_t r1 = std::min({h, int64_t{from.Height()} - sy, int64_t{height_} - destY});
  std::span<const Color32> src = from.Pixels();
  for (int64_t r = r0; r < r1; ++r) {
    for (int64_t c = c0; c < c1; ++c) {
      size_t s = size_t(sy + r) * size_t(from.Width()) + size_t(sx + c);
      size_t d = size_t(destY + r) * size_t(width_) + size_t(destX + c);
      pixels_[d] = Filter(src[s]);
    }
  }
  return true;
}

bool Texture2D::ReadPixels(Rect source, int destX, int destY, const RenderTargets& targets) {
  // A missing active target is the one case that returns false; the copy itself returns true even
  // when nothing overlaps.
  if (!targets.Active()) return false;
  return ReadPixels(source, destX, destY, *targets.Active());
}

}  // namespace td
