// SPDX-License-Identifier: MIT
#pragma once
// Texture base: size, sampling settings and the "not saved" marker shared by Texture2D
// and RenderTexture. Textures are shared through std::shared_ptr (materials, sprites).
//
// Pixel convention of every texture: row 0 is the bottom of the image, so pixel (0, 0)
// is the bottom-left one; pixel arrays run left to right, bottom row first.

#include <cstdint>
#include <string>

namespace td {

enum class FilterMode { POINT, BILINEAR, TRILINEAR };

// How coordinates outside the texture are answered when sampling.
enum class TextureWrapMode {
  REPEAT,       // tiles
  CLAMP,        // edge pixels extend
  MIRROR,       // tiles, every other tile mirrored
  MIRROR_ONCE,  // mirrored once about the low edges, then clamped
};

// Marks for objects that are not part of a saved scene (textures decoded from a stored
// tuning string, for example). Bit flags; combine with |.
enum class HideFlags : uint32_t {
  NONE = 0,
  HIDE_IN_HIERARCHY = 1,
  HIDE_IN_INSPECTOR = 2,
  DONT_SAVE_IN_EDITOR = 4,
  NOT_EDITABLE = 8,
  DONT_SAVE_IN_BUILD = 16,
  DONT_UNLOAD_UNUSED_ASSET = 32,
  DONT_SAVE = 4 | 16 | 32,
  HIDE_AND_DONT_SAVE = 1 | 4 | 8 | 16 | 32,
};

constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// True when every bit of flag is set in flags.
constexpr bool HasFlags(HideFlags flags, HideFlags flag) { return (flags & flag) == flag; }

class Texture {
 public:
  virtual ~Texture() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }

  std::string name;
  FilterMode filterMode = FilterMode::BILINEAR;
  TextureWrapMode wrapMode = TextureWrapMode::REPEAT;
  int anisoLevel = 1;
  HideFlags hideFlags = HideFlags::NONE;

  // Hard ceiling for the configurable limit below (the PNG format's practical maximum).
  static constexpr int MAX_DIMENSION = 1000000;
  static constexpr int DEFAULT_MAX_IMAGE_SIZE = 4096;

  // The largest width and height a texture may be created with or decode an image to
  // (default 4096 x 4096, 64 MiB of pixels). It guards against sizes taken from outside
  // data; an image beyond it is refused before any pixel memory is allocated. The limit
  // is one setting for the whole process (it bounds memory, which the process shares);
  // values are clamped to 1..MAX_DIMENSION. Safe to read from any thread.
  struct ImageSize {
    int width = 0;
    int height = 0;
  };
  static void SetMaxImageSize(int maxWidth, int maxHeight);
  static ImageSize GetMaxImageSize();
  // True when 0 <= width, height and both are within the limit.
  static bool IsSizeAllowed(int width, int height);

 protected:
  Texture() = default;
  Texture(const Texture&) = default;
  Texture& operator=(const Texture&) = default;

  // Requested size clamped into 0..limit (what constructors use, so that a size read
  // from outside data can never allocate more than the limit allows).
  static ImageSize ClampToLimit(int width, int height);
  // Pixel index along one axis for a possibly out-of-range coordinate; size > 0.
  static int WrapIndex(int64_t index, int size, TextureWrapMode mode);

  int width_ = 0;
  int height_ = 0;
};

}  // namespace td
