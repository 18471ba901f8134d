// SPDX-License-Identifier: MIT
#pragma once
// Calendar conversions of UTC tick counts (see Clock.h), culture-independent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace td {

struct CivilTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t subTicks = 0;  // 0 .. TICKS_PER_SECOND-1
};

// Ticks for a calendar moment; nullopt when out of range (years 1..9999) or invalid.
std::optional<int64_t> TicksFromCivil(const CivilTime& t);
CivilTime CivilFromTicks(int64_t ticks);

// The last moment of the calendar, 9999-12-31T23:59:59.9999999Z.
inline constexpr int64_t MAX_CALENDAR_TICKS = 3155378975999999999;

// "2026-01-01T00:00:00Z", also with fractions ("...:00.5Z") and offsets ("+02:00"); nullopt
// for a moment before 0001-01-01 or after MAX_CALENDAR_TICKS once the offset is applied.
std::optional<int64_t> ParseIso8601(std::string_view text);
std::string FormatIso8601(int64_t ticks);  // "2026-01-01T00:00:00.0000000Z"

// Custom patterns made of yyyy, MM, dd, HH, mm, ss, fff (and literal characters), e.g.
// "MM/dd/yyyy HH:mm:ss". Parsing requires the whole text to match the pattern.
std::string FormatTicks(int64_t ticks, std::string_view pattern);
std::optional<int64_t> ParseTicks(std::string_view text, std::string_view pattern);

}  // namespace td
