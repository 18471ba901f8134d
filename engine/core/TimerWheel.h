// SPDX-License-Identifier: MIT
#pragma once
// A hashed timing wheel for routine waits: insertion and collection cost O(1) per timer,
// whatever the number of waiting timers, so a frame's cost follows the timers that fall
// due. Buckets are BUCKET_SECONDS wide; timers further ahead than the wheel's span wait in
// a small ordered overflow queue and enter the wheel as time approaches them.

#include <algorithm>
#include <cstdint>
#include <queue>
#include <vector>

namespace td {

// A routine's timed wait: plain data, the routine named by its scheduler slot and the
// serial of the wait (a later wait or the routine's end makes the entry stale).
struct RoutineTimer {
  double due;
  uint64_t order;   // insertion order: ties resume first-in first-out
  uint64_t serial;  // the wait this timer belongs to
  uint32_t slot;    // the routine's slot in the scheduler's table
  uint32_t frame;   // frame in which the wait began (its low 32 bits)
};

class TimerWheel {
 public:
  static constexpr double BUCKET_SECONDS = 1.0 / 64.0;
  static constexpr int64_t BUCKETS = 4096;  // a span of 64 seconds

  TimerWheel() : buckets_(BUCKETS) {}

  void Push(const RoutineTimer& timer) {
    ++size_;
    // Waits begun together for the same time (a frame's worth of routines with one period)
    // fall in the bucket of the previous one.
    if (timer.due != lastDue_) {
      lastDue_ = timer.due;
      lastBucket_ = BucketOf(timer.due);
    }
    const int64_t b = std::max(lastBucket_, current_);
    if (b >= current_ + BUCKETS) overflow_.push(timer);
    else PlaceInWheel(timer, b);
  }
  // Moves every timer with due <= now into `out`, ordered by (due, order).
  void Collect(double now, std::vector<RoutineTimer>& out);
  size_t Size() const { return size_; }
  // Takes every timer out (teardown).
  std::vector<RoutineTimer> Drain();

 private:
  // floor(t / BUCKET_SECONDS) without a library call (the bucket width is a power of two).
  static int64_t BucketOf(double t) {
    const double x = t * (1.0 / BUCKET_SECONDS);
    if (!(x > -9.0e18 && x < 9.0e18)) return x > 0 ? INT64_MAX / 2 : INT64_MIN / 2;  // far off, or NaN
    const auto i = static_cast<int64_t>(x);
    return static_cast<double>(i) > x ? i - 1 : i;
  }
  struct Later {
    bool operator()(const RoutineTimer& a, const RoutineTimer& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  void PlaceInWheel(const RoutineTimer& timer, int64_t bucket) {
    auto& b = buckets_[static_cast<size_t>(bucket & (BUCKETS - 1))];
    if (b.capacity() == 0) TakeSpare(b);
    b.push_back(timer);
  }
  void TakeSpare(std::vector<RoutineTimer>& bucket);
  // A drained bucket gives its storage back, and a bucket filling from empty takes some,
  // so a steady load reuses a few blocks instead of growing one in every bucket it visits.
  void Recycle(std::vector<RoutineTimer>& bucket);

  std::vector<std::vector<RoutineTimer>> buckets_;
  std::vector<std::vector<RoutineTimer>> spare_;
  std::priority_queue<RoutineTimer, std::vector<RoutineTimer>, Later> overflow_;
  int64_t current_ = 0;  // every bucket before this one has been collected
  double lastDue_ = 0;    // the due time of the last push, and its bucket
  int64_t lastBucket_ = 0;
  size_t size_ = 0;
};

}  // namespace td
