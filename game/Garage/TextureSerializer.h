// SPDX-License-Identifier: MIT
#pragma once
// Decal textures as text: a texture is encoded as a PNG file and written as the standard
// Base64 text of its bytes. The text comes back from stored tuning states and from other
// players, so decoding refuses, before any pixel memory is allocated, a PNG whose header
// gives a side larger than maxSide (or a zero side), and reports every PNG that does not
// load (bad signature, checksum, stream) as an error instead of an empty texture.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"

namespace game {

struct TextureDecodeResult {
  std::shared_ptr<td::Texture2D> texture;  // null on failure
  std::string error;                       // why, on failure
  explicit operator bool() const { return texture != nullptr; }
};

class TextureSerializer {
 public:
  // The largest decal side accepted from outside text unless the caller says otherwise.
  static constexpr int DEFAULT_MAX_SIDE = 2048;
  // Smallest byte count that holds a PNG signature and header chunk up to the height.
  static constexpr std::size_t MIN_IMAGE_BYTES = 24;
  // How decals are compressed. Measured on a painted 1024 x 1024 decal
  // (bench/garage/TuningState.cpp): the "up" filter at zlib level 6 encodes in about half
  // the time of libpng's default (adaptive filters, level 6) and writes about a third
  // fewer bytes; level 9 costs three times the time for 13% less.
  static constexpr td::PngEncodeOptions DECAL_PNG{6, td::PngFilter::UP};

  // Empty for an empty texture.
  static std::string Texture2DToBase64(const td::Texture2D& texture);
  // A new texture (ARGB32, no mipmaps, linear, point filtered, hidden and not saved) of
  // the image's own size, or the reason the text is not a usable PNG.
  static TextureDecodeResult Base64ToTexture2D(std::string_view encodedData, int maxSide = DEFAULT_MAX_SIDE);
  // The low 16 bits of the header chunk's width and height (offsets 18 and 22); false when
  // the data is too short to hold them.
  static bool GetImageSize(std::span<const uint8_t> imageData, int& width, int& height);
  // The 16-bit big-endian value at offset and offset + 1; 0 when outside the data.
  static int ReadInt(std::span<const uint8_t> imageData, std::size_t offset);
};

}  // namespace game
