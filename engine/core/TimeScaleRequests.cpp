// SPDX-License-Identifier: MIT
#include "engine/core/TimeScaleRequests.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace td {

// Holds requests in an unsorted list with at most one entry per name, searched linearly, and
// recomputes the minimum from scratch after each change.
void TimeScaleRequests::Request(std::string_view name, float scale) {
  // Argument order matters: std::max returns its first argument when the comparison is false, so
  // NaN becomes 0.
  scale = std::max(0.f, scale);
  auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Entry& e) { return e.name == name; });
  if (it != requests_.end()) it->scale = scale;
  else requests_.push_back({std::string(name), scale});
  Apply();
}

void TimeScaleRequests::Release(std::string_view name) {
  std::erase_if(requests_, [&](const Entry& e) { return e.name == name; });
  Apply();
}

std::optional<float> TimeScaleRequests::Find(std::string_view name) const {
  for (const Entry& e : requests_)
    if (e.name == name) return e.scale;
  return std::nullopt;
}

float TimeScaleRequests::Effective() const {
  // min_element would return end() for an empty list, which must not be dereferenced.
  if (requests_.empty()) return 1;
  return std::min_element(requests_.begin(), requests_.end(), [](const Entry& a, const Entry& b) {
           return a.scale < b.scale;
         })->scale;
}

void TimeScaleRequests::Apply() { app_.GetTime().timeScale = Effective(); }

}  // namespace td
