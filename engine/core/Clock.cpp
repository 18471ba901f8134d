// SPDX-License-Identifier: MIT
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>

namespace td {

// Yields UTC time as ticks, either the system clock plus an offset or a stored count, with
// SetTicks selecting the stored count and AdvanceSeconds moving whichever one the mode reads.
int64_t SystemUtcTicks() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return UNIX_EPOCH_TICKS + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

int64_t Clock::UtcNowTicks() const { return mode_ == Mode::REAL ? SystemUtcTicks() + offset_ : ticks_; }

void Clock::SetTicks(int64_t ticks) {
  mode_ = Mode::FRAME;
  ticks_ = ticks;
  fraction_ = 0;
}

void Clock::AdvanceSeconds(double seconds) {
  // The remainder carries over: a first frame of 1/60 s is 166666.67 ticks, which adds 166666 and
  // keeps 0.67.
  double t = seconds * static_cast<double>(TICKS_PER_SECOND) + fraction_;
  double whole = std::floor(t);
  fraction_ = t - whole;
  if (mode_ == Mode::FRAME) ticks_ += static_cast<int64_t>(whole);
  else offset_ += static_cast<int64_t>(whole);
}

void Clock::OnFrame(double unscaledSeconds) {
  if (mode_ == Mode::FRAME) AdvanceSeconds(unscaledSeconds);
}

}  // namespace td
