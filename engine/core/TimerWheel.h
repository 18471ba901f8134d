// SPDX-License-Identifier: MIT
#pragma once
// A hashed timing wheel for routine waits: insertion and collection cost O(1) per timer,
// whatever the number of waiting timers, so a frame's cost follows the timers that fall
// due. Buckets are BUCKET_SECONDS wide; timers further ahead than the wheel's span wait in
// a small ordered overflow queue and enter the wheel as time approaches them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

namespace td {

// A routine's timed wait as the wheel keeps it: plain data, the routine named by its
// scheduler slot and the serial of the wait (a later wait or the routine's end makes the
// entry stale). Its due time and order live with the routine (the scheduler's slot), where
// the wait writes them anyway, so a bucket holds half the bytes per wait; each bucket
// remembers the first and last (due, order) pushed, which is all the ordering needs while
// its waits arrive in order.
struct RoutineTimer {
  uint64_t serial;  // the wait this timer belongs to
  uint32_t slot;    // the routine's slot in the scheduler's table
  uint32_t frame;   // frame in which the wait began (its low 32 bits)
};

// The (due, order) of a live timer, as its scheduler knows it.
struct TimerKey {
  bool live;
  double due;
  uint64_t order;  // insertion order: ties resume first-in first-out
};

class TimerWheel {
 public:
  static constexpr double BUCKET_SECONDS = 1.0 / 64.0;
  static constexpr int64_t BUCKETS = 4096;  // a span of 64 seconds

  TimerWheel() : buckets_(BUCKETS) {}

  void Push(const RoutineTimer& timer, double due, uint64_t order) {
    // Waits begun together for the same time (a frame's worth of routines with one period)
    // follow the previous one into its bucket, which stays in order.
    if (due == lastDue_ && last_ && order > last_->lastOrder) {
      last_->timers.push_back(timer);
      last_->lastOrder = order;
      return;
    }
    PushSlow(timer, due, order);
  }
  // Moves every live timer with due <= now into `out`, ordered by (due, order); `keyOf`
  // gives a timer's TimerKey (live false for a stale one, which may be dropped).
  template <class KeyOf>
  void Collect(double now, std::vector<RoutineTimer>& out, KeyOf keyOf);

 private:
  struct Bucket {
    std::vector<RoutineTimer> timers;
    double firstDue = 0, lastDue = 0;
    uint64_t firstOrder = 0, lastOrder = 0;
    bool sorted = true;  // its timers were pushed in (due, order) order
  };
  // floor(t / BUCKET_SECONDS) without a library call (the bucket width is a power of two).
  static int64_t BucketOf(double t) {
    const double x = t * (1.0 / BUCKET_SECONDS);
    if (!(x > -9.0e18 && x < 9.0e18)) return x > 0 ? INT64_MAX / 2 : INT64_MIN / 2;  // far off, or NaN
    const auto i = static_cast<int64_t>(x);
    return static_cast<double>(i) > x ? i - 1 : i;
  }
  // An undefined due time orders first, as it is filed in the earliest bucket.
  static double Key(double due) { return due == due ? due : -HUGE_VAL; }
  static bool Earlier(double dueA, uint64_t orderA, double dueB, uint64_t orderB) {
    const double x = Key(dueA), y = Key(dueB);
    return x != y ? x < y : orderA < orderB;
  }
  struct Waiting {
    double due;
    uint64_t order;
    RoutineTimer timer;
  };
  struct Later {
    bool operator()(const Waiting& a, const Waiting& b) const { return Earlier(b.due, b.order, a.due, a.order); }
  };
  void PushSlow(const RoutineTimer& timer, double due, uint64_t order);
  Bucket& PlaceInWheel(const RoutineTimer& timer, double due, uint64_t order, int64_t bucket) {
    Bucket& b = buckets_[static_cast<size_t>(bucket & (BUCKETS - 1))];
    if (b.timers.empty()) {
      if (b.timers.capacity() == 0) TakeSpare(b.timers);
      b.firstDue = due;
      b.firstOrder = order;
      b.sorted = true;
    } else if (Earlier(due, order, b.lastDue, b.lastOrder)) {
      b.sorted = false;
    }
    if (due != due) b.sorted = false;  // never due: a walk must look past it
    b.lastDue = due;
    b.lastOrder = order;
    b.timers.push_back(timer);
    return b;
  }
  // `out` from `first` on, ordered through `keyOf` (stale timers dropped first).
  template <class KeyOf>
  void Sort(std::vector<RoutineTimer>& out, size_t first, KeyOf keyOf);
  void TakeSpare(std::vector<RoutineTimer>& bucket);
  // A drained bucket gives its storage back, and a bucket filling from empty takes some,
  // so a steady load reuses a few blocks instead of growing one in every bucket it visits.
  void Recycle(std::vector<RoutineTimer>& bucket);

  std::vector<Bucket> buckets_;
  std::vector<std::vector<RoutineTimer>> spare_;
  std::priority_queue<Waiting, std::vector<Waiting>, Later> overflow_;
  struct Keyed {
    TimerKey key;
    RoutineTimer timer;
  };
  std::vector<Keyed> sorting_;
  int64_t current_ = 0;  // every bucket before this one has been collected
  double lastDue_ = 0;       // the due time of the last push, and the bucket it went to
  Bucket* last_ = nullptr;  // (none when it went elsewhere, or a collection came between)
};

template <class KeyOf>
void TimerWheel::Collect(double now, std::vector<RoutineTimer>& out, KeyOf keyOf) {
  const size_t first = out.size();
  // Whether `out` (from `first`) is in order, and the (due, order) of its last timer.
  bool inOrder = true;
  double lastDue = 0;
  uint64_t lastOrder = 0;
  const auto follows = [&](double due, uint64_t order) {
    if (out.size() > first && Earlier(due, order, lastDue, lastOrder)) inOrder = false;
  };
  last_ = nullptr;
  const int64_t target = BucketOf(now);
  if (target >= current_) {
    // Whole buckets behind `now`; a jump longer than the span visits each slot once.
    const int64_t last = std::min(target, current_ + BUCKETS - 1);
    for (int64_t b = current_; b <= last; ++b) {
      Bucket& bucket = buckets_[static_cast<size_t>(b & (BUCKETS - 1))];
      if (bucket.timers.empty()) continue;
      const bool whole = b < target && target - current_ < BUCKETS;
      if (whole || (bucket.sorted && bucket.lastDue <= now)) {
        // Everything in it is due: hand the block over instead of copying it.
        follows(bucket.firstDue, bucket.firstOrder);
        if (!bucket.sorted) inOrder = false;
        lastDue = bucket.lastDue;
        lastOrder = bucket.lastOrder;
        if (out.empty()) out.swap(bucket.timers);
        else out.insert(out.end(), bucket.timers.begin(), bucket.timers.end());
        Recycle(bucket.timers);
        continue;
      }
      // The bucket of `now` (or a slot shared across a long jump): take only what is due.
      // In a bucket in order the first live one not due ends the walk.
      size_t keep = 0, i = 0;
      const size_t n = bucket.timers.size();
      bool firstKept = true;
      for (; i < n; ++i) {
        const RoutineTimer t = bucket.timers[i];
        const TimerKey k = keyOf(t);
        if (!k.live) continue;
        if (k.due <= now) {
          follows(k.due, k.order);
          lastDue = k.due;
          lastOrder = k.order;
          out.push_back(t);
          continue;
        }
        if (firstKept) {
          bucket.firstDue = k.due;
          bucket.firstOrder = k.order;
          firstKept = false;
        }
        bucket.timers[keep++] = t;
        if (bucket.sorted) {
          ++i;
          break;
        }
      }
      for (; i < n; ++i) bucket.timers[keep++] = bucket.timers[i];
      bucket.timers.resize(keep);
      if (keep == 0) Recycle(bucket.timers);
    }
    current_ = target;
  }
  // Overflow timers that are due now or within the span move on.
  while (!overflow_.empty()) {
    const Waiting top = overflow_.top();
    const int64_t b = BucketOf(top.due);
    if (top.due <= now) {
      overflow_.pop();
      follows(top.due, top.order);
      lastDue = top.due;
      lastOrder = top.order;
      out.push_back(top.timer);
    } else if (b < current_ + BUCKETS) {
      overflow_.pop();
      PlaceInWheel(top.timer, top.due, top.order, std::max(b, current_));
    } else {
      break;
    }
  }
  // Buckets come out in time order and mostly hold their timers in due order already (waits
  // begun in the same frame for the same time); sort only what is not.
  if (!inOrder) Sort(out, first, keyOf);
}

template <class KeyOf>
void TimerWheel::Sort(std::vector<RoutineTimer>& out, size_t first, KeyOf keyOf) {
  sorting_.clear();
  for (size_t i = first; i < out.size(); ++i) {
    const TimerKey k = keyOf(out[i]);
    if (k.live) sorting_.push_back({k, out[i]});
  }
  std::sort(sorting_.begin(), sorting_.end(), [](const Keyed& a, const Keyed& b) {
    return Earlier(a.key.due, a.key.order, b.key.due, b.key.order);
  });
  out.resize(first);
  for (const Keyed& k : sorting_) out.push_back(k.timer);
}

}  // namespace td
