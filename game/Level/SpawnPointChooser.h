// SPDX-License-Identifier: MIT
#pragma once
// Which multiplayer spawn point the next car of this player takes. A free point is drawn
// uniformly among the free ones. When every point is occupied the one this chooser handed
// out longest ago is taken (a point never handed out counts as longest ago, the first of
// several such in order): it is the most likely to have been left since.
//
// Points are known by their index; the chooser remembers each index's last use across
// calls, and a call with more points than before treats the new ones as never used.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace td {
class Random;
}

namespace game {

class SpawnPointChooser {
 public:
  // occupied[i] is true while a car stands in point i. Returns the chosen index and
  // records it as used now; no choice (and nothing recorded) when there are no points.
  // The random source is drawn from only when a point is free.
  std::optional<size_t> Choose(const std::vector<bool>& occupied, td::Random& random);

 private:
  // Per point, the number of the draw that last chose it; 0 for never.
  std::vector<uint64_t> lastUse_;
  uint64_t draws_ = 0;
};

}  // namespace game
