// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/text/Base64.h"

namespace td {
namespace {

// Holds the Base64 encoder and decoder to known pairs, to a run of all 256 byte values, and to
// malformed text that has to be refused. Bytes turns plain text into the vector form that decoded
// output is compared with.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, StandardVectorsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(std::string_view(plain)), encoded);
    // The leftover bytes show that decoding replaces the vector instead of appending: for "" the
    // result has to be empty, not 1, 2, 3.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_TRUE(Base64Decode(encoded, out)) << encoded;
    EXPECT_EQ(out, Bytes(plain));
  }
  std::vector<uint8_t> all(256);
  // Counting down from 255 starts with FF FE FD, which encodes as "//79".
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(255 - i);
  std::string text = Base64Encode(all);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  std::vector<uint8_t> back;
  ASSERT_TRUE(Base64Decode(text, back));
  EXPECT_EQ(back, all);
}

TEST(Base64, RejectsBadLengthCharactersAndPadding) {
  // "Zh==" carries the same byte as "Zg==", but h is 100001 where g is 100000, and the low four
  // bits lie under the padding.
  const char* bad[] = {"Zg=",    "Zg",    "Z",    "Z===", "====", "=Zg=",     "Zg==Zg==",   "Zm=v",
                       "Zm9v\n", "Zm 9v", "Zm9*", "Zm9-", "Zm9_", "Zm9v====", "\xC3\xA9Zm9",
                       // bits under the padding that an encoder leaves zero
                       "9wb9GQy=", "Zh==", "Zm9=", "Zm9vYh=="};
  for (const char* text : bad) {
    std::vector<uint8_t> out{7};
    EXPECT_FALSE(Base64Decode(text, out)) << text;
    EXPECT_TRUE(out.empty()) << text;
  }
}

}  // namespace
}  // namespace td
