// SPDX-License-Identifier: MIT
#pragma once
// Hand-made PNG files for tests that attack the decoder: chunks added after the header of
// an encoded image, and the zTXt "decompression bomb" (a few kilobytes that inflate to
// megabytes of text).

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PngCodec.h"

namespace td::testing {

inline void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// One chunk: length, type, data, checksum over type and data.
inline std::vector<uint8_t> PngChunk(std::string_view type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  PutBigEndian32(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()));
  PutBigEndian32(chunk, static_cast<uint32_t>(crc));
  return chunk;
}

// `png` with the chunks put right after its header chunk (signature 8 + IHDR 25 bytes).
inline std::vector<uint8_t> WithChunksAfterHeader(std::vector<uint8_t> png, const std::vector<std::vector<uint8_t>>& chunks) {
  constexpr size_t AFTER_HEADER = 8 + 25;
  std::vector<uint8_t> extra;
  for (const auto& c : chunks) extra.insert(extra.end(), c.begin(), c.end());
  png.insert(png.begin() + AFTER_HEADER, extra.begin(), extra.end());
  return png;
}

inline std::vector<uint8_t> Deflated(size_t zeroBytes) {
  std::vector<uint8_t> zeros(zeroBytes, 0);
  uLongf size = compressBound(static_cast<uLong>(zeroBytes));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, zeros.data(), static_cast<uLong>(zeroBytes), 9);
  out.resize(size);
  return out;
}

// A zTXt chunk: keyword, NUL, compression method 0, then the deflated text.
inline std::vector<uint8_t> ZtxtChunk(size_t inflatedBytes) {
  std::vector<uint8_t> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  std::vector<uint8_t> text = Deflated(inflatedBytes);
  data.insert(data.end(), text.begin(), text.end());
  return PngChunk("zTXt", data);
}

// libpng inflates an ancillary chunk up to 8,000,000 bytes by default.
inline constexpr size_t LIBPNG_CHUNK_LIMIT = 8'000'000;

// A 1 x 1 image carrying `chunks` zTXt chunks that each inflate to libpng's chunk limit.
inline std::vector<uint8_t> TextBombPng(int chunks) {
  std::vector<Color32> pixel{Color32(10, 20, 30, 255)};
  std::vector<std::vector<uint8_t>> bombs(static_cast<size_t>(chunks), ZtxtChunk(LIBPNG_CHUNK_LIMIT - 1024));
  return WithChunksAfterHeader(EncodePng(1, 1, pixel), bombs);
}

}  // namespace td::testing
