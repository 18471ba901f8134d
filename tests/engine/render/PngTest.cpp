// SPDX-License-Identifier: MIT
// PNG encode/decode through Texture2D: round trips, files from another encoder, damaged
// and oversized data.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/support/PngChunks.h"

namespace td {
namespace {

// A missing file is recorded as a failure but the function still returns, because the ASSERT
// macros cannot be used in a function that returns a value. Callers that index into the bytes must
// check the size first.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TOWNDRIVE_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Restores the process-wide size limit after a test changes it.
struct SizeLimitScope {
  // Read when the scope object is created, so declare it before changing the limit. The destructor
  // also runs when a failed ASSERT leaves the test early.
  Texture::ImageSize saved = Texture::GetMaxImageSize();
  ~SizeLimitScope() { Texture::SetMaxImageSize(saved.width, saved.height); }
};

// Small, RGB24 and with differing pixels, so a failed load that touches the size, format or
// contents shows up. The name appears in the logged error text.
Texture2D PatternTexture() {
  Texture2D t(3, 2, TextureFormat::RGB24, false);
  t.name = "decal";
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) t.SetPixel32(x, y, Color32(uint8_t(x * 80), uint8_t(y * 200), 7, 255));
  return t;
}

TEST(Png, RoundTripKeepsEveryPixel) {
  // The fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 64}, {3, 200}}) {
    Texture2D source(w, h);
    std::vector<Color32> pixels(size_t(w) * size_t(h));
    for (Color32& c : pixels) {
      // One 32-bit draw fills the four channels, alpha included, so the colour of nearly or fully
      // transparent pixels has to survive as well.
      uint32_t r = random();
      c = Color32(uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24));
    }
    ASSERT_TRUE(source.SetPixels32(pixels));
    std::vector<uint8_t> file = source.EncodeToPNG();
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(0, std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8));

    // Starts at 1 x 1, so for the larger images the load has to resize the texture.
    Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.TryLoadImage(file)) << w << "x" << h;
    EXPECT_EQ(decoded.Width(), w);
    EXPECT_EQ(decoded.Height(), h);
    EXPECT_EQ(decoded.GetPixels32(), pixels) << w << "x" << h;
  }
}

TEST(Png, EmptyTextureEncodesToNothing) {
  Texture2D empty(0, 0);
  EXPECT_TRUE(empty.EncodeToPNG().empty());
  // A 2 x 2 image needs four pixels; with three, encoding gives no bytes instead of reading past
  // the end.
  EXPECT_TRUE(EncodePng(2, 2, std::vector<Color32>(3)).empty());  // pixel count mismatch
}

// Files written by the fixture script's own encoder; .rgba holds the expected pixels top
// row first, so the comparison also pins the row flip (texture row 0 = image bottom).
TEST(Png, DecodesFilesOfOtherEncoders) {
  struct Case {
    const char* name;
    int width, height;
  };
  for (Case c : {Case{"palette_trns", 13, 7}, Case{"grey8", 11, 5}, Case{"grey_alpha8", 5, 4},
                 Case{"rgba16", 9, 6}, Case{"interlaced", 13, 11}}) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> expected = ReadFixture(std::string(c.name) + ".rgba");
    // Guards the indexing below: at four bytes per pixel a 13 x 7 image needs 364 bytes, and a
    // missing fixture would give none.
    ASSERT_EQ(expected.size(), size_t(c.width) * size_t(c.height) * 4);

    // Starts as RGB24, so the later RGBA32 check proves that loading changed the format.
    Texture2D t(2, 2, TextureFormat::RGB24);
    ImageLoadResult result = t.TryLoadImage(ReadFixture(std::string(c.name) + ".png"));
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(t.Width(), c.width);
    ASSERT_EQ(t.Height(), c.height);
    EXPECT_EQ(t.Format(), TextureFormat::RGBA32);  // keeps the alpha the file carries
    int mismatches = 0;
    // Stops after five mismatches, so a badly decoded image does not flood the output.
    for (int row = 0; row < c.height && mismatches < 5; ++row) {
      for (int x = 0; x < c.width && mismatches < 5; ++x) {
        const uint8_t* e = &expected[(size_t(row) * size_t(c.width) + size_t(x)) * 4];
        // File row 0 is the top of the picture and texture row 0 the bottom, so with a height of 7
        // the first file row is compared with y = 6.
        Color32 got = t.GetPixel32(x, c.height - 1 - row);
        if (got != Color32(e[0], e[1], e[2], e[3])) {
          ++mismatches;
          ADD_FAILURE() << "pixel (" << x << ", file row " << row << ") is " << got.ToString();
        }
      }
    }
  }
}

TEST(Png, BadDataIsRefusedAndLeavesTheTextureUnchanged) {
  const std::vector<uint8_t> good = ReadFixture("grey8.png");
  // XOR with a non-zero value is sure to change the byte, and at() throws if the offset lies
  // outside the file.
  auto corrupt = [&](size_t offset) {
    std::vector<uint8_t> bytes = good;
    bytes.at(offset) ^= 0x5A;
    return bytes;
  };
  const auto idat = std::search(good.begin(), good.end(), std::begin("IDAT"), std::end("IDAT") - 1) - good.begin();
  // A search that finds nothing returns the end, which makes idat equal to the file size.
  ASSERT_LT(size_t(idat), good.size());
  const std::string text = "definitely not an image";

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The offsets follow the PNG layout. The signature takes 8 bytes, then the header chunk has 4 of
  // length, 4 of type and 13 of data, so its checksum starts at byte 29. The end chunk has no data
  // and is 12 bytes long. idat points at the chunk type, so idat + 6 lies inside the compressed
  // data, whose stored checksum then no longer matches.
  const Case cases[] = {
      {"empty", {}},
      {"not a PNG", {text.begin(), text.end()}},
      {"signature only", {good.begin(), good.begin() + 8}},
      {"truncated header", {good.begin(), good.begin() + 20}},
      {"truncated image data", {good.begin(), good.begin() + idat + 20}},
      {"missing end chunk", {good.begin(), good.end() - 12}},
      {"bad header checksum", corrupt(29)},
      {"bad image data checksum", corrupt(size_t(idat) + 6)},
      {"oversize header", ReadFixture("oversize.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture2D t = PatternTexture();
    // Loading is all or nothing: after a refusal the size, format and pixels must equal this
    // snapshot.
    const std::vector<Color32> before = t.GetPixels32();
    ImageLoadResult result = t.TryLoadImage(c.bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(t.Width(), 3);
    EXPECT_EQ(t.Height(), 2);
    EXPECT_EQ(t.Format(), TextureFormat::RGB24);
    EXPECT_EQ(t.GetPixels32(), before);
  }
}

// Every prefix of a file, and damage inside chunks whose checksums are then made to match
// (so the decoder gets past them: broken streams, bad filter bytes, bad header values),
// must fail cleanly or decode; run under the sanitizers this pins the error paths.
TEST(Png, DamagedFilesNeverBreakTheDecoder) {
  for (const char* name : {"grey8.png", "palette_trns.png", "interlaced.png", "rgba16.png"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> good = ReadFixture(name);
    // Stops one byte short of the full file, so each length tried is a truncated file and must be
    // refused.
    for (size_t length = 0; length < good.size(); ++length) {
      Texture2D t = PatternTexture();
      EXPECT_FALSE(t.TryLoadImage(std::span(good).first(length))) << length;
      EXPECT_EQ(t.Width(), 3);
    }
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> bytes = good;
      // Walk to a random chunk, damage one byte of its type or data, fix its checksum.
      size_t offset = 8;
      std::vector<size_t> chunks;
      // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum,
      // hence 12 + length to the next one. The walk runs before any damage is done, so the lengths
      // it follows are the file's own.
      while (offset + 12 <= bytes.size()) {
        chunks.push_back(offset);
        uint32_t length = (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) |
                          (uint32_t(bytes[offset + 2]) << 8) | bytes[offset + 3];
        offset += 12 + length;
      }
      size_t chunk = chunks[random() % chunks.size()];
      // Takes just the low 16 bits of the length, so fixture chunks must stay below 65536 bytes.
      uint32_t length = uint32_t(bytes[chunk + 3]) | (uint32_t(bytes[chunk + 2]) << 8);
      // Skips the length field and picks from the type and data bytes, so the chunk boundaries
      // stay intact. In a chunk without data the damage hits the type.
      size_t target = chunk + 4 + random() % (4 + length);
      bytes[target] ^= uint8_t(1u << (random() % 8));
      // The checksum covers the type and data but not the length, and is stored with its highest
      // byte first.
      uLong crc = crc32(0, bytes.data() + chunk + 4, uInt(4 + length));
      for (int i = 0; i < 4; ++i) bytes[chunk + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));

      Texture2D t = PatternTexture();
      const auto before = t.GetPixels32();
      ImageLoadResult result = t.TryLoadImage(bytes);
      // Either outcome is allowed, since a flipped bit may still leave a decodable image. A
      // refusal must leave the pixels alone and give a reason; a success must have as many pixels
      // as its size says.
      if (!result) {
        EXPECT_EQ(t.GetPixels32(), before);
        EXPECT_FALSE(result.error.empty());
      } else {
        EXPECT_EQ(t.GetPixels32().size(), size_t(t.Width()) * size_t(t.Height()));
      }
    }
  }
}

// Text and colour-profile chunks are never read by the engine, so a decal carrying them must
// cost what its pixels cost: twenty zTXt chunks that inflate to libpng's chunk limit each
// (160 MB of text from 160 KB) used to take about 0.3 s to decode; bench_HostileDecals holds
// it to the cost of skipping the same bytes. Other chunks the
// decoder does not use (gamma, a huge tEXt) do not change the pixels either.
TEST(Png, AncillaryChunksAreSkippedUnread) {
  const std::vector<uint8_t> bomb = testing::TextBombPng(20);
  ASSERT_LT(bomb.size(), 400'000u);
  PngDecodeResult decoded = DecodePng(bomb, 16, 16);  // its cost: bench_HostileDecals
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.image.pixels, std::vector<Color32>{Color32(10, 20, 30, 255)});

  const std::vector<uint8_t> grey = ReadFixture("grey8.png");
  const PngDecodeResult plain = DecodePng(grey, 64, 64);
  ASSERT_TRUE(plain.ok);
  const std::vector<uint8_t> gamma = {0, 0, 0xB1, 0x8F};  // 1/2.2
  std::vector<uint8_t> bigText(300'000, 'x');
  bigText[7] = 0;  // keyword "xxxxxxx"
  std::vector<uint8_t> profile = {'s', 'R', 'G', 'B', 0, 0};
  const std::vector<uint8_t> deflated = testing::Deflated(1'000'000);
  profile.insert(profile.end(), deflated.begin(), deflated.end());
  const std::vector<uint8_t> dressed = testing::WithChunksAfterHeader(
      grey, {testing::PngChunk("gAMA", gamma), testing::PngChunk("tEXt", bigText), testing::PngChunk("iCCP", profile)});
  const PngDecodeResult same = DecodePng(dressed, 64, 64);
  ASSERT_TRUE(same.ok) << same.error;
  EXPECT_EQ(same.image.pixels, plain.image.pixels);
}

TEST(Png, LoadImageLogsTheFailure) {
  Log log;
  Texture2D t = PatternTexture();
  EXPECT_FALSE(t.LoadImage(ReadFixture("oversize.png"), log));
  // The expected text includes the process-wide limit, so this test depends on other tests putting
  // it back after changing it.
  EXPECT_TRUE(log.Contains("Texture2D.LoadImage 'decal': image 100000x100000 exceeds the size limit 4096x4096"));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);

  // A successful load writes nothing to the log, and the earlier failure does not stop the same
  // texture from loading.
  Log quiet;
  EXPECT_TRUE(t.LoadImage(ReadFixture("grey8.png"), quiet));
  EXPECT_TRUE(quiet.Entries().empty());
}

TEST(Png, SizeLimitIsConfigurableAndInclusive) {
  SizeLimitScope restore;
  const std::vector<uint8_t> file = ReadFixture("grey8.png");  // 11 x 5
  Texture2D t(1, 1);
  // The limits are tried in turn against the 11 x 5 file: 10 x 10 fails on width alone, 11 x 4 on
  // height alone, and 11 x 5 passes because a size equal to the limit is allowed.
  Texture::SetMaxImageSize(10, 10);
  EXPECT_NE(t.TryLoadImage(file).error.find("exceeds the size limit 10x10"), std::string::npos);
  Texture::SetMaxImageSize(11, 4);
  EXPECT_FALSE(t.TryLoadImage(file));
  Texture::SetMaxImageSize(11, 5);
  EXPECT_TRUE(t.TryLoadImage(file));

  // Sizes given to constructors are held to the same limit (they may come from outside
  // data, such as a header read before decoding).
  Texture::SetMaxImageSize(16, 16);
  // The constructor clamps to the limit, 100000 to 16 and -3 to 0, whereas Reinitialize refuses a
  // size that is too large and keeps the current one.
  Texture2D clamped(100000, -3);
  EXPECT_EQ(clamped.Width(), 16);
  EXPECT_EQ(clamped.Height(), 0);
  EXPECT_FALSE(clamped.Reinitialize(17, 1));
  EXPECT_EQ(clamped.Width(), 16);

  // The limit itself cannot go below 1 x 1.
  Texture::SetMaxImageSize(0, -5);
  EXPECT_EQ(Texture::GetMaxImageSize().width, 1);
  EXPECT_EQ(Texture::GetMaxImageSize().height, 1);
}

TEST(Png, ReadPngSizeReadsTheHeaderOnly) {
  uint32_t w = 0, h = 0;
  // The size limit is not applied here, so a caller can learn the size of an image that loading
  // would refuse. Ten bytes end before the width and height fields, so that read fails.
  ASSERT_TRUE(ReadPngSize(ReadFixture("oversize.png"), w, h));
  EXPECT_EQ(w, 100000u);
  EXPECT_EQ(h, 100000u);
  std::vector<uint8_t> shortData(10, 0);
  EXPECT_FALSE(ReadPngSize(shortData, w, h));
}

}  // namespace
}  // namespace td
