// SPDX-License-Identifier: MIT
#include "engine/render/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

namespace td {

// libpng writes rows straight into the pixel vector.
static_assert(sizeof(Color32) == 4 && std::is_standard_layout_v<Color32>);

namespace {

constexpr size_t SIGNATURE_SIZE = 8;

// libpng reports errors through a callback that must not return; it longjmps back to
// the setjmp of the phase that is running. The phases below (ReadHeader, ReadRows,
// WriteAll) hold only trivially destructible locals, so the jump skips no destructor;
// every C++ object (vectors, the struct guard) lives in the callers, which have no
// setjmp. No libpng function that can fail is called outside a phase.
struct PngContext {
  char error[256] = {};
};

struct Reader : PngContext {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
};

struct Writer : PngContext {
  std::vector<uint8_t>* out = nullptr;
};

void OnError(png_structp png, png_const_charp message) {
  auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
  if (context) std::snprintf(context->error, sizeof context->error, "%s", message ? message : "error");
  png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, which libpng skips) do not fail a decode.
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->position) png_error(png, "unexpected end of data (truncated file)");
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
}

void WriteBytes(png_structp png, png_bytep data, size_t length) {
  auto* writer = static_cast<Writer*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    writer->out->insert(writer->out->end(), data, data + length);
  } catch (...) {
    stored = false;
  }
  // Raised outside the handler: a longjmp must not leave a live exception behind.
  if (!stored) png_error(png, "out of memory");
}

void FlushBytes(png_structp) {}

struct HeaderInfo {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;
  int channels = 0;
  int bitDepth = 0;
};

// Reads the chunks before the image data and sets the conversions to 8-bit RGBA.
bool ReadHeader(png_structp png, png_infop info, HeaderInfo* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const int colorType = png_get_color_type(png, info);
  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  out->rowBytes = png_get_rowbytes(png, info);
  out->channels = png_get_channels(png, info);
  out->bitDepth = png_get_bit_depth(png, info);
  return true;
}

// Pixels need only the critical chunks and tRNS. Every other chunk (text, compressed text,
// colour profiles, gamma, ...) is passed over by its length and checksum, never inflated:
// a decal from a peer may carry megabytes of compressed text in a few kilobytes. What libpng
// may still keep in memory per chunk is bounded to far below its 8 MB default (a palette is
// 768 bytes), and so is the number of chunks it may keep. Neither call can fail.
constexpr png_alloc_size_t CHUNK_MEMORY_LIMIT = 64 * 1024;
constexpr png_uint_32 KEPT_CHUNK_LIMIT = 16;

void SkipUnusedChunks(png_structp png) {
  // A negative count means every chunk but IHDR, PLTE, tRNS, IDAT and IEND.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, CHUNK_MEMORY_LIMIT);
  png_set_chunk_cache_max(png, KEPT_CHUNK_LIMIT);
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

int FilterFlags(PngFilter filter) {
  switch (filter) {
    case PngFilter::NONE: return PNG_FILTER_NONE;
    case PngFilter::SUB: return PNG_FILTER_SUB;
    case PngFilter::UP: return PNG_FILTER_UP;
    case PngFilter::AVERAGE: return PNG_FILTER_AVG;
    case PngFilter::PAETH: return PNG_FILTER_PAETH;
    case PngFilter::ADAPTIVE: break;
  }
  return PNG_ALL_FILTERS;
}

bool WriteAll(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows,
              const PngEncodeOptions& options) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_compression_level(png, options.zlibLevel < 0 ? 0 : options.zlibLevel > 9 ? 9 : options.zlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, FilterFlags(options.filter));
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

PngDecodeResult Fail(std::string message) {
  PngDecodeResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

bool ReadPngSize(std::span<const uint8_t> data, uint32_t& width, uint32_t& height) {
  // Signature (8), then the header chunk: length 13 (4), "IHDR" (4), width (4), height (4).
  if (data.size() < 24 || png_sig_cmp(data.data(), 0, SIGNATURE_SIZE) != 0) return false;
  if (ReadBigEndian32(data.data() + 8) != 13 || std::memcmp(data.data() + 12, "IHDR", 4) != 0) return false;
  width = ReadBigEndian32(data.data() + 16);
  height = ReadBigEndian32(data.data() + 20);
  return true;
}

PngDecodeResult DecodePng(std::span<const uint8_t> data, int maxWidth, int maxHeight) {
  if (data.size() < SIGNATURE_SIZE || png_sig_cmp(data.data(), 0, SIGNATURE_SIZE) != 0) {
    return Fail("not a PNG file");
  }
  uint32_t width = 0, height = 0;
  if (!ReadPngSize(data, width, height)) return Fail("not a PNG file (no image header)");
  maxWidth = std::max(maxWidth, 1);
  maxHeight = std::max(maxHeight, 1);
  // Checked here, from the header bytes, so that no size from the file reaches an
  // allocation; libpng's own limits below repeat the check on the parsed header.
  if (width > static_cast<uint32_t>(maxWidth) || height > static_cast<uint32_t>(maxHeight)) {
    return Fail("image " + std::to_string(width) + "x" + std::to_string(height) + " exceeds the size limit " +
                std::to_string(maxWidth) + "x" + std::to_string(maxHeight));
  }

  Reader reader;
  reader.data = data.data();
  reader.size = data.size();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, static_cast<PngContext*>(&reader), OnError, OnWarning);
  if (!png) return Fail("out of memory");
  png_infop info = png_create_info_struct(png);
  struct Guard {
    png_structp* png;
    png_infop* info;
    ~Guard() { png_destroy_read_struct(png, info, nullptr); }
  } guard{&png, &info};
  if (!info) return Fail("out of memory");
  png_set_user_limits(png, static_cast<png_uint_32>(maxWidth), static_cast<png_uint_32>(maxHeight));
  SkipUnusedChunks(png);
  png_set_read_fn(png, &reader, ReadBytes);

  HeaderInfo header;
  if (!ReadHeader(png, info, &header)) return Fail(std::string("bad PNG data: ") + reader.error);
  if (header.width != width || header.height != height || header.channels != 4 || header.bitDepth != 8 ||
      header.rowBytes != size_t{header.width} * 4) {
    return Fail("bad PNG data: unexpected pixel layout");
  }

  PngDecodeResult result;
  std::vector<png_bytep> rows;
  try {
    result.image.pixels.resize(size_t{width} * height);
    rows.resize(height);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " image");
  }
  for (uint32_t i = 0; i < height; ++i) {
    // PNG row i is counted from the top; the engine's rows from the bottom.
    rows[i] = reinterpret_cast<png_bytep>(result.image.pixels.data() + size_t{height - 1 - i} * width);
  }
  if (!ReadRows(png, rows.data())) return Fail(std::string("bad PNG data: ") + reader.error);

  result.ok = true;
  result.image.width = static_cast<int>(width);
  result.image.height = static_cast<int>(height);
  return result;
}

std::vector<uint8_t> EncodePng(int width, int height, std::span<const Color32> pixels,
                               const PngEncodeOptions& options) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || width > PNG_USER_WIDTH_MAX || height > PNG_USER_HEIGHT_MAX) return out;
  if (pixels.size() != size_t(width) * size_t(height)) return out;

  Writer writer;
  writer.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, static_cast<PngContext*>(&writer), OnError, OnWarning);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  struct Guard {
    png_structp* png;
    png_infop* info;
    ~Guard() { png_destroy_write_struct(png, info); }
  } guard{&png, &info};
  if (!info) return out;

  std::vector<png_bytep> rows;
  try {
    rows.resize(size_t(height));
    out.reserve(1024);
  } catch (const std::bad_alloc&) {
    return {};
  }
  for (int i = 0; i < height; ++i) {
    // libpng takes non-const rows but only reads them when no transform is set.
    rows[size_t(i)] = reinterpret_cast<png_bytep>(
        const_cast<Color32*>(pixels.data() + size_t(height - 1 - i) * size_t(width)));
  }
  png_set_write_fn(png, &writer, WriteBytes, FlushBytes);
  if (!WriteAll(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rows.data(), options)) {
    out.clear();
  }
  return out;
}

}  // namespace td
