// SPDX-License-Identifier: MIT
#include "engine/core/TimerWheel.h"

#include <algorithm>

namespace td {

namespace {
constexpr size_t MAX_SPARE_BUCKETS = 16;
}

void TimerWheel::TakeSpare(std::vector<RoutineTimer>& bucket) {
  if (spare_.empty()) return;
  bucket.swap(spare_.back());
  spare_.pop_back();
}

void TimerWheel::Recycle(std::vector<RoutineTimer>& bucket) {
  bucket.clear();
  if (bucket.capacity() == 0) return;
  if (spare_.size() < MAX_SPARE_BUCKETS) {
    spare_.emplace_back();
    spare_.back().swap(bucket);
  } else {
    std::vector<RoutineTimer>().swap(bucket);  // enough in hand: let it go
  }
}

void TimerWheel::Collect(double now, std::vector<RoutineTimer>& out) {
  const size_t first = out.size();
  int64_t target = BucketOf(now);
  if (target >= current_) {
    // Whole buckets behind `now`; a jump longer than the span visits each slot once.
    int64_t last = std::min(target, current_ + BUCKETS - 1);
    for (int64_t b = current_; b <= last; ++b) {
      auto& bucket = buckets_[static_cast<size_t>(b & (BUCKETS - 1))];
      if (bucket.empty()) continue;
      const bool whole = b < target && target - current_ < BUCKETS;
      if (whole || std::all_of(bucket.begin(), bucket.end(), [now](const RoutineTimer& t) { return t.due <= now; })) {
        // Everything in it is due: hand the block over instead of copying it.
        if (out.empty()) out.swap(bucket);
        else out.insert(out.end(), bucket.begin(), bucket.end());
        Recycle(bucket);
      } else {
        // The bucket of `now` (or a slot shared across a long jump): take only what is due.
        size_t keep = 0;
        for (auto& t : bucket) {
          if (t.due <= now) out.push_back(std::move(t));
          else bucket[keep++] = std::move(t);
        }
        bucket.resize(keep);
        if (keep == 0) Recycle(bucket);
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
      PlaceInWheel(t, std::max(b, current_));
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
    all.insert(all.end(), b.begin(), b.end());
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
