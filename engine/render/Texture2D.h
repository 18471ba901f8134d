// SPDX-License-Identifier: MIT
#pragma once
// A CPU-side 2D texture: an 8-bit RGBA pixel buffer with PNG encode and decode.
//
// Rows: row 0 is the bottom of the image, so GetPixel(0, 0) is the bottom-left pixel;
// arrays (GetPixels, SetPixels32, ...) run left to right, bottom row first. PNG files
// store the top row first; EncodeToPNG and LoadImage flip, so a texture survives a round
// trip unchanged.
//
// Formats: pixels are always held as RGBA32; the format decides which channels a write
// keeps. RGB24 stores alpha 255; ALPHA8 keeps alpha only and reads as white with that
// alpha; RGBA32 and ARGB32 keep all four (ARGB32 differs only in the byte order a GPU
// upload would use).
//
// Sizes come from the caller or from image data; they are clamped to the process-wide
// limit (Texture::SetMaxImageSize), so outside data cannot make a texture allocate more.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"

namespace td {

class Log;
class RenderTexture;
class RenderTargets;

enum class TextureFormat { ALPHA8, RGB24, RGBA32, ARGB32 };

struct ImageLoadResult {
  bool ok = false;
  std::string error;  // empty on success
  explicit operator bool() const { return ok; }
};

class Texture2D : public Texture {
 public:
  // Width and height are clamped to 0..the size limit (negative gives 0; check Width()
  // and Height() when the size came from outside data). Pixels start as Color(0,0,0,0)
  // filtered through the format (RGB24: opaque black; ALPHA8: transparent white).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
            bool linear = false);
  Texture2D(const Texture2D&) = default;
  Texture2D& operator=(const Texture2D&) = default;

  TextureFormat Format() const { return format_; }
  bool HasMipChain() const { return mipChain_; }
  // 1 + floor(log2(max(width, height))) with a mip chain, else 1 (only level 0 is kept;
  // the count is what an upload would create).
  int MipmapCount() const;
  bool IsLinear() const { return linear_; }

  // Coordinates outside the texture follow wrapMode. An empty texture reads Color(0,0,0,0).
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Writes outside the texture are ignored. Colours are clamped to 0..1 and quantised to
  // 8 bits, then filtered through the format.
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);
  // Bilinear sample at normalised coordinates (0, 0) bottom-left, (1, 1) top-right; pixel
  // centres sit at (i + 0.5) / size. Outside 0..1 follows wrapMode; NaN or infinite
  // coordinates read as 0.
  Color GetPixelBilinear(float u, float v) const;

  std::vector<Color> GetPixels() const;
  std::vector<Color32> GetPixels32() const;
  // The array must hold exactly Width() * Height() pixels; otherwise nothing changes and
  // the result is false.
  bool SetPixels(std::span<const Color> pixels);
  bool SetPixels32(std::span<const Color32> pixels);
  // Direct read access to the pixel buffer (bottom row first).
  std::span<const Color32> RawPixels() const { return pixels_; }

  // New size, pixels cleared as for a new texture. False (nothing changes) when the size
  // is negative or beyond the limit. Resize is the older name of the same operation.
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
  bool Resize(int width, int height) { return Reinitialize(width, height); }

  // Marks the pixels as uploaded. No GPU is behind it; tests read ApplyCount to see that
  // the game uploads after writing.
  void Apply(bool updateMipmaps = true);
  int ApplyCount() const { return applyCount_; }
  bool LastApplyUpdatedMipmaps() const { return lastApplyUpdatedMipmaps_; }

  // The texture as a PNG file (8-bit RGBA). Empty for an empty texture.
  std::vector<uint8_t> EncodeToPNG(const PngEncodeOptions& options = {}) const;
  // Replaces size and pixels with a decoded PNG. The format becomes RGBA32 (ARGB32
  // stays ARGB32); name, sampling settings, flags and the mip chain flag stay. On any
  // failure (not a PNG, damaged, larger than the size limit) the texture is unchanged and
  // the result says why.
  ImageLoadResult TryLoadImage(std::span<const uint8_t> data);
  // The same, logging one Error line on failure: "Texture2D.LoadImage '<name>': <why>".
  bool LoadImage(std::span<const uint8_t> data, Log& log);

  // Copies the pixels of source (in the render texture's pixel coordinates, bottom-left
  // origin; fractions truncated toward negative infinity) to (destX, destY) of this
  // texture. Parts outside either texture are skipped. False when there is nothing to
  // read from: no active render target in the context.
  bool ReadPixels(Rect source, int destX, int destY, const RenderTexture& from);
  bool ReadPixels(Rect source, int destX, int destY, const RenderTargets& targets);
  // The same with the current application's render targets.
  bool ReadPixels(Rect source, int destX, int destY);

 private:
  Color32 Filter(Color32 c) const;
  void Allocate(int width, int height);

  TextureFormat format_;
  bool mipChain_;
  bool linear_;
  std::vector<Color32> pixels_;
  int applyCount_ = 0;
  bool lastApplyUpdatedMipmaps_ = false;
};

}  // namespace td
