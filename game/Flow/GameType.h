// SPDX-License-Identifier: MIT
#pragma once
// How a level is played. A level runs as multiplayer only for MULTIPLAYER_FREE_RIDE.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class GameType : int32_t { FREE_RIDE = 0, RACE = 1, MULTIPLAYER_FREE_RIDE = 2, MULTIPLAYER_RACE = 3 };

// "FREE_RIDE", ...; "?" for a value outside the enumeration.
const char* GameTypeName(GameType type);
// The game type with exactly that name (case-sensitive), or nothing.
std::optional<GameType> GameTypeFromName(std::string_view name);

}  // namespace game
