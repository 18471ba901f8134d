// SPDX-License-Identifier: MIT
#include "game/Multiplayer/MatchmakerTypes.h"

namespace game {

// Turns room kinds and matchmaker events into readable names, one switch for each enumeration.
// Neither switch has a default case, so a compiler that warns about unhandled enumerators can
// point at a name forgotten here.
std::string RoomTypeName(RoomType type) {
  switch (type) {
    case RoomType::UNDEFINED: return "UNDEFINED";
    case RoomType::FREE_RIDE: return "FREE_RIDE";
    case RoomType::SPRINT_RACE: return "SPRINT_RACE";
    case RoomType::LAP_RACE: return "LAP_RACE";
    case RoomType::PURSUIT: return "PURSUIT";
    case RoomType::TIME_TRIAL: return "TIME_TRIAL";
  }
  // Reached only by a number without a case: 9 gives "9". The cast is needed because a scoped
  // enumeration does not convert to an integer by itself.
  return std::to_string(static_cast<int32_t>(type));
}

std::string MatchmakerEventTypeName(MatchmakerEventType type) {
  switch (type) {
    case MatchmakerEventType::FAIL_TO_JOIN_ROOM: return "FAIL_TO_JOIN_ROOM";
    case MatchmakerEventType::FAIL_TO_CREATE_ROOM: return "FAIL_TO_CREATE_ROOM";
    case MatchmakerEventType::ROOM_JOINED: return "ROOM_JOINED";
    case MatchmakerEventType::PLAYER_CONNECTED: return "PLAYER_CONNECTED";
    case MatchmakerEventType::PLAYER_DISCONNECTED: return "PLAYER_DISCONNECTED";
    case MatchmakerEventType::SWITCH_ROOM_STARTED: return "SWITCH_ROOM_STARTED";
    case MatchmakerEventType::SWITCH_ROOM_FAIL: return "SWITCH_ROOM_FAIL";
    case MatchmakerEventType::CONNECTED: return "CONNECTED";
    case MatchmakerEventType::DISCONNECTED: return "DISCONNECTED";
    case MatchmakerEventType::CONNECTION_LOST: return "CONNECTION_LOST";
  }
  // Negative numbers keep their sign, since the underlying type is signed: -1 gives "-1".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace game
