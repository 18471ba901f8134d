// SPDX-License-Identifier: MIT
#pragma once
// The UTC wall clock as tick counts: 100-nanosecond units since 0001-01-01 00:00 UTC
// (the Unix epoch is 621355968000000000). Real by default; set or advanced by tests and
// scenarios. In FRAME mode it starts at a given moment and advances only with the
// unscaled frame time, so a run with the same inputs is reproducible.

#include <cstdint>

namespace td {

constexpr int64_t TICKS_PER_SECOND = 10000000;
constexpr int64_t TICKS_PER_HOUR = TICKS_PER_SECOND * 3600;
constexpr int64_t TICKS_PER_DAY = TICKS_PER_HOUR * 24;
constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000;

int64_t SystemUtcTicks();

class Clock {
 public:
  enum class Mode { REAL, FRAME };

  Mode GetMode() const { return mode_; }
  int64_t UtcNowTicks() const;
  // Switches to FRAME mode at the given moment.
  void SetTicks(int64_t ticks);
  // Moves the clock on (FRAME mode; in REAL mode it adds an offset).
  void AdvanceSeconds(double seconds);
  // FRAME mode starting at the real time now.
  void StartFrameClockAtRealTime() { SetTicks(SystemUtcTicks()); }
  void UseRealTime() { mode_ = Mode::REAL; offset_ = 0; }
  // Called once per frame by the application with the unscaled frame time.
  void OnFrame(double unscaledSeconds);

 private:
  Mode mode_ = Mode::REAL;
  int64_t ticks_ = 0;
  int64_t offset_ = 0;
  double fraction_ = 0;  // sub-tick remainder of advances
};

}  // namespace td
