// SPDX-License-Identifier: MIT
#include "game/Flow/GameType.h"

namespace game {
namespace {
// Converts game types to and from their names through one table indexed by the enum's value, so
// its order and the bound 4 must follow the enum.
constexpr const char* NAMES[] = {"FREE_RIDE", "RACE", "MULTIPLAYER_FREE_RIDE", "MULTIPLAYER_RACE"};
}

const char* GameTypeName(GameType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < 4 ? NAMES[i] : "?";
}

std::optional<GameType> GameTypeFromName(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == NAMES[i]) return static_cast<GameType>(i);
  return std::nullopt;
}

}  // namespace game
