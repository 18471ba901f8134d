#include "engine/core/TimerWheel.h"

#include <algorithm>

#include "engine/core/Routine.h"

namespace td {

void TimerWheel::PlaceInWheel(RoutineTimer&& timer, int64_t bucket) {
  buckets_[static_cast<size_t>(bucket % BUCKETS)].push_back(std::move(timer));
}

void TimerWheel::Push(RoutineTimer timer) {
  ++size_;
  int64_t b = std::max(BucketOf(timer.due), current_);
  if (b >= current_ + BUCKETS) overflow_.push(std::move(timer));
  else PlaceInWheel(std::move(timer), b);
}

void TimerWheel::Collect(double now, std::vector<RoutineTimer>& out) {
  const size_t first = out.size();
  int64_t target = BucketOf(now);
  if (target >= current_) {
    // Whole buckets behind `now`; a jump longer than the span visits each slot once.
    int64_t last = std::min(target, current_ + BUCKETS - 1);
    for (int64_t b = current_; b <= last; ++b) {
      auto& bucket = buckets_[static_cast<size_t>(b % BUCKETS)];
      if (bucket.empty()) continue;
      if (b < target && target - current_ < BUCKETS) {
        for (auto& t : bucket) out.push_back(std::move(t));
        bucket.clear();
      } else {
        // The bucket of `now` (or a slot shared across a long jump): take only what is due.
        size_t keep = 0;
        for (auto& t : bucket) {
          if (t.due <= now) out.push_back(std::move(t));
          else bucket[keep++] = std::move(t);
        }
        bucket.resize(keep);
      }
    }
    current_ = target;
  }
  // Overflow timers that are due now or within the span move on.
  while (!overflow_.empty()) {
    const RoutineTimer& top = overflow_.top();
    int64_t b = BucketOf(top.due);
    if (top.due <= now) {
      out.push_back(top);
      overflow_.pop();
    } else if (b < current_ + BUCKETS) {
      RoutineTimer t = top;
      overflow_.pop();
      PlaceInWheel(std::move(t), std::max(b, current_));
    } else {
      break;
    }
  }
  size_ -= out.size() - first;
  // Buckets come out in time order and mostly hold their timers in due order already (waits
  // begun in the same frame for the same time); sort only what is not.
  const auto earlier = [](const RoutineTimer& a, const RoutineTimer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  };
  const auto from = out.begin() + static_cast<long>(first);
  if (!std::is_sorted(from, out.end(), earlier)) std::sort(from, out.end(), earlier);
}

std::vector<RoutineTimer> TimerWheel::Drain() {
  std::vector<RoutineTimer> all;
  for (auto& b : buckets_) {
    for (auto& t : b) all.push_back(std::move(t));
    b.clear();
  }
  while (!overflow_.empty()) {
    all.push_back(overflow_.top());
    overflow_.pop();
  }
  size_ = 0;
  return all;
}

}  // namespace td
