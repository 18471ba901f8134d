// SPDX-License-Identifier: MIT
#pragma once
// Deadlines of timed unlocks (cars, and the colour locks' hours and minutes) in ticks:
// 100 ns units, 36,000,000,000 to the hour.
//
// Durations designers give as 32-bit floats are multiplied in double precision and only
// then truncated toward zero to whole ticks, so 24 hours is exactly 864,000,000,000 ticks
// (a float product would land 65,536 ticks off). Results saturate at the int64 range
// instead of wrapping; NaN reads as 0.

#include <cstdint>

namespace game {

int64_t TicksFromHours(double hours);
int64_t TicksFromMinutes(double minutes);
// a + b, clamped to the int64 range (a stored first-launch date is outside data).
int64_t AddTicksSaturating(int64_t a, int64_t b);

}  // namespace game
