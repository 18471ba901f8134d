// SPDX-License-Identifier: MIT
#pragma once
// PNG encode and decode over memory buffers (libpng). Pixels are 8-bit RGBA in the engine's
// row order: row 0 is the bottom of the image (PNG stores the top row first; both
// directions flip).
//
// Decoding accepts every valid PNG (palette, grey, grey + alpha, RGB, RGBA; 1 to 16 bits;
// transparency chunks; interlaced) and converts it to 8-bit RGBA: palettes and grey are
// expanded, tRNS becomes alpha, 16-bit samples are scaled to 8 bits, opaque images get
// alpha 255. Only the critical chunks and tRNS are read; every other chunk (gamma, colour
// profiles, text and compressed text) is skipped by its length without being inflated, so
// samples are taken as stored and a small file never costs more than its pixels.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace td {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // width * height, bottom row first
};

struct PngDecodeResult {
  bool ok = false;
  std::string error;  // why decoding failed; empty on success
  PngImage image;
};

// Decodes a whole PNG file. Images wider than maxWidth or taller than maxHeight are
// refused from the header, before pixel memory is allocated. Never throws; every failure
// (not a PNG, truncated data, a bad checksum, a broken stream, too large, out of memory)
// comes back as ok == false with a readable error.
PngDecodeResult DecodePng(std::span<const uint8_t> data, int maxWidth, int maxHeight);

// Reads width and height from the header without decoding. False when the data does
// not start with a PNG signature and header chunk.
bool ReadPngSize(std::span<const uint8_t> data, uint32_t& width, uint32_t& height);

// How a PNG is compressed: the zlib level (0 none .. 9 smallest; libpng's default 6) and
// the row filter (ADAPTIVE lets libpng choose per row). Every choice decodes the same.
enum class PngFilter { NONE, SUB, UP, AVERAGE, PAETH, ADAPTIVE };
struct PngEncodeOptions {
  int zlibLevel = 6;
  PngFilter filter = PngFilter::ADAPTIVE;
};

// Encodes 8-bit RGBA pixels (bottom row first, width * height of them). Returns the
// file bytes, or an empty vector when the size is not positive, the pixel count does not
// match, or encoding fails.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const Color32> pixels,
                               const PngEncodeOptions& options = {});

}  // namespace td
