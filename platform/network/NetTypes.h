// SPDX-License-Identifier: MIT
#pragma once
// Shared vocabulary of the networking client and its room service: causes, result codes,
// room options and the player and room snapshots handed to game code.

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network/NetValue.h"

namespace td::net {

// Why a connection ended or could not be made. The numbers are part of the protocol.
enum class DisconnectCause : uint8_t {
  NONE = 0,                 // the local side asked to disconnect
  SERVER_UNREACHABLE = 1,   // no service answers at the configured address
  INVALID_APPLICATION = 2,  // missing or refused application id
  PROTOCOL_MISMATCH = 3,    // client and service speak different protocol versions
  CONNECT_REFUSED = 4,      // the service refused the connection for another reason
  TIMEOUT = 5,              // the link stopped answering
  SERVER_CLOSED = 6,        // the service closed the connection
  EXCEPTION = 7,            // the link failed locally
};
inline constexpr uint8_t DISCONNECT_CAUSE_COUNT = 8;
const char* DisconnectCauseName(DisconnectCause cause);

// Why the service refused an operation (carried to the failure callbacks).
enum class ErrorCode : uint8_t {
  NONE = 0,
  NO_MATCH_FOUND = 1,     // random join: no visible, open, non-full room matches
  ROOM_NOT_FOUND = 2,
  ROOM_FULL = 3,
  ROOM_CLOSED = 4,
  ROOM_EXISTS = 5,        // create with a name already in use
  REFUSED = 6,            // refused by a test control or by policy
  INVALID_OPERATION = 7,  // not allowed in the peer's current state
  OVER_BUDGET = 8,        // properties above the configured budget
  UNKNOWN_RESOURCE = 9,   // instantiate with a name outside the networked templates
  INVALID_VIEW_IDS = 10,  // instantiate with view ids outside the owner's range or in use
  INVALID_ARGUMENT = 11,
};
inline constexpr uint8_t ERROR_CODE_COUNT = 12;
const char* ErrorCodeName(ErrorCode code);

// Immediate answer of a client request. Anything but OK means nothing was sent and no
// callback will follow.
enum class OpResult {
  OK,
  NOT_CONNECTED,     // not connected to the service (or still connecting)
  ALREADY_CONNECTED,
  NOT_IN_ROOM,
  ALREADY_IN_ROOM,
  BUSY,              // an earlier join, create, leave or disconnect is still under way
  INVALID_ARGUMENT,  // empty key, oversize message, bad view count ...
  OVER_BUDGET,
  UNKNOWN_RESOURCE,
  NO_FACTORY,
  VIEW_IDS_EXHAUSTED,
  CREATE_FAILED,  // the factory could not create the object
};
const char* OpResultName(OpResult result);

// How a random join picks among the matching rooms.
enum class MatchMode : uint8_t {
  FILL_ROOM = 0,  // the oldest matching room
  RANDOM = 1,     // uniformly among the matching rooms (seeded by the service)
};

enum class LobbyKind : uint8_t { DEFAULT = 0, ASYNC_RANDOM = 1 };

// Rooms live in one lobby; rooms of different lobbies never meet in a random join.
struct Lobby {
  std::string name;
  LobbyKind kind = LobbyKind::DEFAULT;
  friend bool operator==(const Lobby&, const Lobby&) = default;
};

// Maximum players 0 means no limit.
inline constexpr uint8_t MAX_PLAYERS_NO_LIMIT = 0;

struct RoomOptions {
  uint8_t maxPlayers = MAX_PLAYERS_NO_LIMIT;
  bool visible = true;  // random joins find only visible rooms
  bool open = true;     // closed rooms admit nobody
  PropertyTable customProperties;
  // The property names a random join may filter by, in the order given.
  std::vector<std::string> lobbyProperties;
};

// View ids are owner-ranged: actor a owns a * VIEW_ID_RANGE + 1 .. a * VIEW_ID_RANGE +
// VIEW_ID_RANGE - 1, so an id names its owner and peers cannot claim each other's ids.
// The range below the first actor's, 1 .. VIEW_ID_RANGE - 1, holds the scene views:
// objects placed in the scene (the same on every client) whose stream the room's master
// client writes.
inline constexpr int32_t VIEW_ID_RANGE = 1000;
// Actor numbers stay below this so that view ids fit an int32.
inline constexpr int32_t MAX_ACTOR_NUMBER = 2'000'000;

inline int32_t OwnerOfViewId(int32_t viewId) { return viewId > 0 ? viewId / VIEW_ID_RANGE : 0; }
inline bool IsSceneViewId(int32_t viewId) { return viewId > 0 && viewId < VIEW_ID_RANGE; }

// A player's name (what other players see) is at most this many bytes of text without
// control characters, which would otherwise reach other players' log lines.
inline constexpr size_t MAX_PLAYER_NAME_BYTES = 256;
bool IsValidPlayerName(std::string_view name);

// A player as seen at one moment. Actor numbers are given per room in join order,
// starting at 1; 0 means "not in a room".
struct Player {
  int32_t actorNumber = 0;
  std::string name;
  PropertyTable properties;
  bool isLocal = false;
  bool isMasterClient = false;
};

// The room the local client is in, as seen at one moment.
struct Room {
  std::string name;
  PropertyTable properties;
  std::vector<std::string> lobbyProperties;
  uint8_t maxPlayers = MAX_PLAYERS_NO_LIMIT;
  bool visible = true;
  bool open = true;
  int32_t masterActor = 0;
  int playerCount = 0;
};

}  // namespace td::net
