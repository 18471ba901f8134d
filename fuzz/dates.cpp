// SPDX-License-Identifier: MIT
// ISO 8601 and pattern dates: whatever parses formats to text that parses back to the same
// moment.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto ticks = td::ParseIso8601(text)) {
    if (*ticks < 0 || *ticks > td::MAX_CALENDAR_TICKS) std::abort();
    if (td::ParseIso8601(td::FormatIso8601(*ticks)) != ticks) std::abort();
  }
  constexpr std::string_view PATTERN = "MM/dd/yyyy HH:mm:ss";
  if (const auto ticks = td::ParseTicks(text, PATTERN)) {
    if (td::ParseTicks(td::FormatTicks(*ticks, PATTERN), PATTERN) != ticks) std::abort();
  }
  return 0;
}
