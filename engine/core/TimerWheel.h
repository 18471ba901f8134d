#pragma once
// A hashed timing wheel for routine waits: insertion and collection cost O(1) per timer,
// whatever the number of waiting timers, so a frame's cost follows the timers that fall
// due. Buckets are BUCKET_SECONDS wide; timers further ahead than the wheel's span wait in
// a small ordered overflow queue and enter the wheel as time approaches them.

#include <cmath>
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

namespace td {

struct RoutineState;

struct RoutineTimer {
  double due;
  uint64_t order;   // insertion order: ties resume first-in first-out
  uint64_t serial;  // the wait this timer belongs to
  uint64_t frame;   // frame in which the wait began
  std::shared_ptr<RoutineState> state;
};

class TimerWheel {
 public:
  static constexpr double BUCKET_SECONDS = 1.0 / 64.0;
  static constexpr int64_t BUCKETS = 4096;  // a span of 64 seconds

  TimerWheel() : buckets_(BUCKETS) {}

  void Push(RoutineTimer timer);
  // Moves every timer with due <= now into `out`, ordered by (due, order).
  void Collect(double now, std::vector<RoutineTimer>& out);
  size_t Size() const { return size_; }
  // Takes every timer out (teardown).
  std::vector<RoutineTimer> Drain();

 private:
  static int64_t BucketOf(double t) { return static_cast<int64_t>(std::floor(t / BUCKET_SECONDS)); }
  struct Later {
    bool operator()(const RoutineTimer& a, const RoutineTimer& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };
  void PlaceInWheel(RoutineTimer&& timer, int64_t bucket);

  std::vector<std::vector<RoutineTimer>> buckets_;
  std::priority_queue<RoutineTimer, std::vector<RoutineTimer>, Later> overflow_;
  int64_t current_ = 0;  // every bucket before this one has been collected
  size_t size_ = 0;
};

}  // namespace td
