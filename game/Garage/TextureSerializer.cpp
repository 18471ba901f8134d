// SPDX-License-Identifier: MIT
#include "game/Garage/TextureSerializer.h"

#include <exception>
#include <vector>

#include "engine/render/PngCodec.h"
#include "engine/text/Base64.h"

namespace game {

// Converts decal textures to Base64 PNG text and back. Decoding runs a chain of checks, from the
// text and byte count to the header's sides, before it decodes pixels; the first failure fills the
// error and leaves the texture null. GetImageSize and ReadInt are a separate quick look at the
// header that the decoder does not use.
std::string TextureSerializer::Texture2DToBase64(const td::Texture2D& texture) {
  std::vector<uint8_t> png = texture.EncodeToPNG(DECAL_PNG);
  if (png.empty()) return {};
  return td::Base64Encode(std::span<const uint8_t>(png));
}

int TextureSerializer::ReadInt(std::span<const uint8_t> imageData, std::size_t offset) {
  // Both bytes must exist: in 24 bytes of data, 22 is the last offset that can be read.
  if (offset + 1 >= imageData.size()) return 0;
  // Bytes 4 and 0 give 4 * 256 + 0 = 1024.
  return (static_cast<int>(imageData[offset]) << 8) | imageData[offset + 1];
}

bool TextureSerializer::GetImageSize(std::span<const uint8_t> imageData, int& width, int& height) {
  if (imageData.size() < MIN_IMAGE_BYTES) return false;
  // PNG keeps the width in bytes 16 to 19, high byte first, so a width of 65,537 reads as 1 here.
  width = ReadInt(imageData, 18);
  height = ReadInt(imageData, 22);
  return true;
}

TextureDecodeResult TextureSerializer::Base64ToTexture2D(std::string_view encodedData, int maxSide) {
  TextureDecodeResult result;
  std::vector<uint8_t> bytes;
  if (!td::Base64Decode(encodedData, bytes)) {
    result.error = "not Base64 text";
    return result;
  }
  if (bytes.size() < MIN_IMAGE_BYTES) {
    result.error = "too short for a PNG header (" + std::to_string(bytes.size()) + " bytes)";
    return result;
  }
  // The full 32-bit header fields decide, not only their low halves: a side beyond the
  // limit is refused here, before anything is allocated for its pixels.
  uint32_t width = 0, height = 0;
  if (!td::ReadPngSize(bytes, width, height)) {
    result.error = "not a PNG file";
    return result;
  }
  if (width == 0 || height == 0) {
    result.error = "PNG has a zero side";
    return result;
  }
  // Raising the limit to 1 also keeps a negative one from turning into a huge unsigned number in
  // the casts below.
  if (maxSide < 1) maxSide = 1;
  if (width > static_cast<uint32_t>(maxSide) || height > static_cast<uint32_t>(maxSide)) {
    result.error = "PNG of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
                   std::to_string(maxSide) + " on a side";
    return result;
  }
  try {
    td::PngDecodeResult decoded = td::DecodePng(bytes, maxSide, maxSide);
    if (!decoded.ok) {
      result.error = "PNG does not load: " + decoded.error;
      return result;
    }
    auto texture = std::make_shared<td::Texture2D>(decoded.image.width, decoded.image.height,
                                                   td::TextureFormat::ARGB32, false, true);
    // A texture that came out in another size than the picture is refused before its pixels are
    // copied.
    if (texture->Width() != decoded.image.width || texture->Height() != decoded.image.height ||
        !texture->SetPixels32(decoded.image.pixels)) {
      result.error = "PNG is larger than the texture size limit";
      return result;
    }
    texture->filterMode = td::FilterMode::POINT;
    texture->hideFlags = td::HideFlags::HIDE_AND_DONT_SAVE;
    // Set last, so the result tests true only for a fully filled texture.
    result.texture = std::move(texture);
  } catch (const std::exception& e) {
    result.error = std::string("PNG does not load: ") + e.what();
  }
  return result;
}

}  // namespace game
