// SPDX-License-Identifier: MIT
#include "game/Level/SpawnPointChooser.h"

#include "engine/core/Random.h"

namespace game {

std::optional<size_t> SpawnPointChooser::Choose(const std::vector<bool>& occupied, td::Random& random) {
  if (occupied.empty()) return std::nullopt;
  if (lastUse_.size() < occupied.size()) lastUse_.resize(occupied.size(), 0);

  std::vector<size_t> free;
  for (size_t i = 0; i < occupied.size(); ++i)
    if (!occupied[i]) free.push_back(i);

  size_t chosen = 0;
  if (!free.empty()) {
    chosen = free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size())))];
  } else {
    for (size_t i = 1; i < occupied.size(); ++i)
      if (lastUse_[i] < lastUse_[chosen]) chosen = i;
  }
  lastUse_[chosen] = ++draws_;
  return chosen;
}

}  // namespace game
