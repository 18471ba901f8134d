// SPDX-License-Identifier: MIT
#include "game/Profile/HashedKey.h"

#include "engine/text/Utf.h"

namespace game {

// Turns a key text into the decimal hash it is stored under; the UTF-8 overload converts and ends
// here.
int32_t KeyTextHash(std::u16string_view text) {
  uint32_t h1 = 5381, h2 = 5381;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<uint16_t>(text[i]);
    if (i % 2 == 0) h1 = (h1 * 33u) ^ c;
    else h2 = (h2 * 33u) ^ c;
  }
  // Unsigned arithmetic keeps the wrap-around well defined. Empty text leaves both accumulators at
  // 5381 and gives 371857150.
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t KeyTextHash(std::string_view utf8) { return KeyTextHash(td::Utf8ToUtf16(utf8)); }

std::string HashedKey(std::string_view utf8) { return std::to_string(KeyTextHash(utf8)); }

}  // namespace game
