// SPDX-License-Identifier: MIT
#include "engine/core/TimerWheel.h"

#include <algorithm>

namespace td {

namespace {
// Handles the pushes that miss Push's fast path, and passes the storage of emptied buckets on to
// filling ones through a capped pool.
constexpr size_t MAX_SPARE_BUCKETS = 16;
}

void TimerWheel::PushSlow(const RoutineTimer& timer, double due, uint64_t order) {
  lastDue_ = due;
  // A timer already overdue joins the current bucket, since Collect starts its walk there.
  const int64_t b = std::max(BucketOf(due), current_);
  // Stays null for overflow, or the next Push with this due time would append to an older bucket.
  last_ = nullptr;
  if (b >= current_ + BUCKETS) overflow_.push({due, order, timer});
  else if (due == due) last_ = &PlaceInWheel(timer, due, order, b);
  else PlaceInWheel(timer, due, order, b);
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

}  // namespace td
