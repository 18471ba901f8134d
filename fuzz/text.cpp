// SPDX-License-Identifier: MIT
// Base64, UTF-8/UTF-16 and composite formats: the first byte picks the parser, the rest is
// its input. Decoded Base64 and valid UTF-8 survive a round trip unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Base64.h"
#include "engine/text/Format.h"
#include "engine/text/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      std::vector<uint8_t> bytes;
      // Unused bits of the last character may be set ("aGk=" and "aGl=" both read "hi"), so
      // the check is that the encoding of what was read reads back the same.
      if (td::Base64Decode(text, bytes)) {
        std::vector<uint8_t> again;
        if (!td::Base64Decode(td::Base64Encode(std::span<const uint8_t>(bytes)), again) || again != bytes) std::abort();
      }
      break;
    }
    case 1: {
      const std::u16string wide = td::Utf8ToUtf16(text);
      if (td::IsValidUtf8(text) && td::Utf16ToUtf8(wide) != text) std::abort();
      break;
    }
    default: {
      const std::string name = "car";
      (void)td::Format(text, 42, -7.25, 3.5f, name, true, 'x', uint64_t{18446744073709551615u}, int64_t{-1});
      break;
    }
  }
  return 0;
}
