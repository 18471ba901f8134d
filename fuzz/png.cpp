// SPDX-License-Identifier: MIT
// PNG decoding: any bytes decode or fail with a reason; a decoded image encodes and decodes
// back to the same pixels.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const td::PngDecodeResult decoded = td::DecodePng(std::span(data, size), 512, 512);
  if (!decoded.ok) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  const td::PngImage& image = decoded.image;
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) std::abort();
  const std::vector<uint8_t> again = td::EncodePng(image.width, image.height, image.pixels);
  const td::PngDecodeResult back = td::DecodePng(again, 512, 512);
  if (!back.ok || back.image.pixels.size() != image.pixels.size()) std::abort();
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const td::Color32 a = image.pixels[i], b = back.image.pixels[i];
    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) std::abort();
  }
  return 0;
}
