// SPDX-License-Identifier: MIT
#include "game/Profile/UnlockTime.h"

#include <cmath>
#include <limits>

#include "engine/core/Clock.h"

namespace game {
namespace {

// Converts hours and minutes to whole ticks and adds tick counts, clamping at the int64 range. NaN
// is sorted out first because it fails both range comparisons, and casting it or an out-of-range
// double to int64_t is undefined behaviour.
int64_t TruncateToTicks(double ticks) {
  if (std::isnan(ticks)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double LIMIT = 9223372036854775808.0;
  if (ticks >= LIMIT) return std::numeric_limits<int64_t>::max();
  if (ticks <= -LIMIT) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(ticks);  // truncates toward zero
}

}  // namespace

int64_t TicksFromHours(double hours) { return TruncateToTicks(hours * static_cast<double>(td::TICKS_PER_HOUR)); }

// 1.5 minutes gives 900,000,000 ticks.
int64_t TicksFromMinutes(double minutes) {
  return TruncateToTicks(minutes * static_cast<double>(td::TICKS_PER_SECOND * 60));
}

int64_t AddTicksSaturating(int64_t a, int64_t b) {
  int64_t sum = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end was passed.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}

}  // namespace game
