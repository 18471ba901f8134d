// SPDX-License-Identifier: MIT
#pragma once
// The matchmaker's vocabulary: the kinds of room a player asks for (stored in the room
// property "room_type") and the events the matchmaker raises to the level.

#include <cstdint>
#include <string>

namespace game {

// Only FREE_RIDE is requested; the race kinds are reserved.
enum class RoomType : int32_t {
  UNDEFINED = 0,
  FREE_RIDE = 1,
  SPRINT_RACE = 2,
  LAP_RACE = 3,
  PURSUIT = 4,
  TIME_TRIAL = 5,
};

// "FREE_RIDE", ...; a value outside the enumeration (a peer may store any number) reads as
// its decimal text.
std::string RoomTypeName(RoomType type);

enum class MatchmakerEventType : int32_t {
  FAIL_TO_JOIN_ROOM = 0,    // connected or random join failed with no pending request
  FAIL_TO_CREATE_ROOM = 1,  // the service refused to create a room
  ROOM_JOINED = 2,          // in a room (joined or created)
  PLAYER_CONNECTED = 3,     // argument: the player who entered
  PLAYER_DISCONNECTED = 4,  // argument: the player who left
  SWITCH_ROOM_STARTED = 5,  // a join was asked for while in a room; the room is being left
  SWITCH_ROOM_FAIL = 6,     // never raised
  CONNECTED = 7,            // on the master server (also after leaving a room)
  DISCONNECTED = 8,         // the connection is closed
  CONNECTION_LOST = 9,      // argument: the disconnect cause
};

// "ROOM_JOINED", ...; the decimal text for a value outside the enumeration.
std::string MatchmakerEventTypeName(MatchmakerEventType type);

}  // namespace game
